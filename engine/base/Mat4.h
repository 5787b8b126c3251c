#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// Column-major 4x4 matrix as GL expects it (m[column * 4 + row]).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Mat4 operator*(const Mat4& other) const;
    bool operator==(const Mat4& other) const;

    // Maps x in [left, right] and y in [bottom, top] onto clip space [-1, 1].
    static Mat4 orthographic(float left, float right, float bottom, float top,
                             float nearZ = -1024.0f, float farZ = 1024.0f);
    static Mat4 fromAffine(const AffineTransform& t);
    static const Mat4 IDENTITY;
};

}  // namespace engine
