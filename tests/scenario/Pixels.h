#pragma once

// Pixels read back from the real renderer. Software GL rounds blends either side of .5, so
// colours are compared with a tolerance (±1 by default).

#include <ostream>
#include <string>

#include "engine/base/Color.h"
#include "engine/io/Image.h"

namespace scenario {

// The pixel at (x, y) of an RGBA image, y counted from the top row (screens, shots).
engine::Color4B pixelFromTop(const engine::Image& image, int x, int y);
// The same with y counted from the bottom row (canvases read back, world y up).
engine::Color4B pixelFromBottom(const engine::Image& image, int x, int y);

// True when every channel is within ±tolerance.
bool colorNear(const engine::Color4B& actual, const engine::Color4B& expected, int tolerance = 1);

// "(r, g, b, a)".
std::string describe(const engine::Color4B& color);

}  // namespace scenario

namespace engine {
// How tests print a colour (GoogleTest and streams find these by the argument's namespace).
inline std::ostream& operator<<(std::ostream& out, const Color4B& color) {
    return out << ::scenario::describe(color);
}
inline void PrintTo(const Color4B& color, std::ostream* out) {
    *out << ::scenario::describe(color);
}
}  // namespace engine
