/*
 * Plain colour values in bytes or floats, opaque white by default and compared channel by channel.
 * Byte colours become floats by dividing by 255, so 255 gives 1.0 and 51 gives 0.2.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, GRAY;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
    static const Color4B WHITE, BLACK, TRANSPARENT;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr bool operator==(const Color4F& o) const {
        // Exact float comparison: colours that differ only by rounding are unequal.
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    static Color4F from(const Color4B& c) {
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
    // The alpha is already on the 0 to 1 scale and is passed on undivided.
    static Color4F from(const Color3B& c, float alpha = 1.0f) {
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha};
    }
    Color4B toColor4B() const;
    static const Color4F WHITE, BLACK, TRANSPARENT;
};

}  // namespace engine
