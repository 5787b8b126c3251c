/*
 * Implements the box and matrix operations that need more than a one-line body. Rectangles are
 * worked on as min and max edges and turned back into origin and size at the end. The matrix code
 * rests on concat() applying its argument first, which translated() depends on.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// These are constant-initialised, so static initialisers in other files can read them.
const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Size Size::ZERO{0.0f, 0.0f};
const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};
const AffineTransform AffineTransform::IDENTITY{};

// An empty rectangle still counts as a point: ZERO united with {10, 10, 5, 5} gives {0, 0, 15,
// 15}.
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[4] = {
        apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
        apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    // Seeded from a real corner, not zero, so boxes away from the origin stay tight.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    const float determinant = a * d - b * c;
    if (determinant == 0.0f) {
        // A collapsed transform has no inverse; identity keeps callers' points finite.
        return IDENTITY;
    }
    const float inv = 1.0f / determinant;
    // The offset is the negated translation taken through the inverted 2x2 part: scale 2 with tx 6
    // gives scale 0.5 with tx -3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::translated(float x, float y) const {
    return concat(translation(x, y));
}

}  // namespace engine
