#pragma once

#include <GLES2/gl2.h>

namespace engine {

// Source and destination factors for glBlendFunc. Textures and vertex colours are premultiplied,
// so ALPHA_PREMULTIPLIED is the default everywhere.
struct BlendFunc {
    GLenum src;
    GLenum dst;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;                  // ONE, ZERO
};

}  // namespace engine
