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
    VisibleRectFinder finder(width, height);
    finder.addRows(premultipliedRgba, 0, height);
    return finder.rect();
}

void VisibleRectFinder::addRows(const uint8_t* premultipliedRgba, int firstRow, int rows) {
    if (!premultipliedRgba || m_width <= 0 || firstRow < 0 || rows <= 0 ||
        firstRow + rows > m_height) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = premultipliedRgba + rowBytes * static_cast<size_t>(y);
        if (!anyByteSet(row, rowBytes)) {
            continue;
        }
        if (m_top < 0) {
            m_top = firstRow + y;
        }
        m_bottom = firstRow + y;
        // Columns are narrowed row by row: each row only has to be searched outside the span
        // found so far, so a picture is read about once.
        for (int x = 0; x < m_left; ++x) {
            if (texelShows(row + static_cast<size_t>(x) * 4)) {
                m_left = x;
                break;
            }
        }
        for (int x = m_width - 1; x > m_right; --x) {
            if (texelShows(row + static_cast<size_t>(x) * 4)) {
                m_right = x;
                break;
            }
        }
    }
}

Rect VisibleRectFinder::rect() const {
    if (m_top < 0) {
        return Rect::ZERO;
    }
    const int x0 = std::max(m_left - 1, 0);
    const int y0 = std::max(m_top - 1, 0);
    const int x1 = std::min(m_right + 2, m_width);
    const int y1 = std::min(m_bottom + 2, m_height);
    return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0));
}

}  // namespace engine
