#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

// The part of a picture that can show when it is drawn with linear filtering: the bounding box
// of the texels that are not transparent black (any channel non-zero, so premultiplied glows
// with zero alpha count), grown by one texel on every side and clipped to the picture. A
// sample taken outside that box reads only transparent black, so a quad cut to it draws the
// same pixels as the whole picture under any blend that leaves the destination alone for a
// transparent source.
//
// In texels with the origin at the top-left, whole numbers; Rect::ZERO when every texel is
// transparent black or there are no pixels.
Rect visibleRectOf(const uint8_t* premultipliedRgba, int width, int height);

// The same rectangle for a picture that arrives in bands of whole rows, top band first.
class VisibleRectFinder {
public:
    VisibleRectFinder(int width, int height) : m_width(width), m_height(height), m_left(width) {}
    // `rows` rows of the picture from row `firstRow` on, bands in order and none twice.
    void addRows(const uint8_t* premultipliedRgba, int firstRow, int rows);
    // What visibleRectOf gives for the rows added so far (the rest counted transparent).
    Rect rect() const;

private:
    int m_width;
    int m_height;
    int m_left;
    int m_right = -1;
    int m_top = -1;
    int m_bottom = -1;
};

}  // namespace engine
