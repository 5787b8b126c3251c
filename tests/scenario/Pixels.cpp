/*
 * Finds a pixel's four bytes in an image from either row origin, and compares or prints the colour
 * read.
 */
#include "scenario/Pixels.h"

#include <cstdlib>

namespace scenario {

engine::Color4B pixelFromTop(const engine::Image& image, int x, int y) {
    // Rows are packed at four bytes a pixel: in a 10-wide image, (3, 2) starts at byte (2 * 10 +
    // 3) * 4 = 92. Both coordinates must lie inside the image.
    const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

engine::Color4B pixelFromBottom(const engine::Image& image, int x, int y) {
    // In a 1024-high image, y = 0 reads row 1023.
    return pixelFromTop(image, x, image.getHeight() - 1 - y);
}

bool colorNear(const engine::Color4B& actual, const engine::Color4B& expected, int tolerance) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(actual.r, expected.r) && close(actual.g, expected.g) &&
           close(actual.b, expected.b) && close(actual.a, expected.a);
}

std::string describe(const engine::Color4B& color) {
    return "(" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " +
           std::to_string(color.b) + ", " + std::to_string(color.a) + ")";
}

}  // namespace scenario
