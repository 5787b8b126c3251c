#include "engine/render/VisibleRect.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool texelShows(const uint8_t* texel) {
    uint32_t value;
    std::memcpy(&value, texel, sizeof value);
    return value != 0;
}

// Whole rows are tested in blocks whose words are OR-ed together, which compilers vectorise;
// most pictures have many empty rows above and below what they show.
bool anyByteSet(const uint8_t* bytes, size_t count) {
    constexpr size_t kBlock = 256;
    size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        uint64_t any = 0;
        for (size_t k = 0; k < kBlock; k += sizeof(uint64_t)) {
            uint64_t word;
            std::memcpy(&word, bytes + i + k, sizeof word);
            any |= word;
        }
        if (any != 0) {
            return true;
        }
    }
    for (; i < count; ++i) {
        if (bytes[i] != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

Rect visibleRectOf(const uint8_t* premultipliedRgba, int width, int height) {
    if (!premultipliedRgba || width <= 0 || height <= 0) {
        return Rect::ZERO;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    auto rowShows = [&](int y) {
        return anyByteSet(premultipliedRgba + rowBytes * static_cast<size_t>(y), rowBytes);
    };
    int top = 0;
    while (top < height && !rowShows(top)) {
        ++top;
    }
    if (top == height) {
        return Rect::ZERO;
    }
    int bottom = height - 1;
    while (!rowShows(bottom)) {
        --bottom;
    }
    // Columns are narrowed row by row: each row only has to be searched outside the span found
    // so far, so a picture is read about once.
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = premultipliedRgba + rowBytes * static_cast<size_t>(y);
        for (int x = 0; x < left; ++x) {
            if (texelShows(row + static_cast<size_t>(x) * 4)) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (texelShows(row + static_cast<size_t>(x) * 4)) {
                right = x;
                break;
            }
        }
    }
    const int x0 = std::max(left - 1, 0);
    const int y0 = std::max(top - 1, 0);
    const int x1 = std::min(right + 2, width);
    const int y1 = std::min(bottom + 2, height);
    return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0));
}

}  // namespace engine
