#include "engine/platform/FrameFit.h"

#include <algorithm>

namespace engine {

FrameArea fitFrame(int width, int height, FrameFit fit) {
    // 64-bit products: a surface side may come from a host's event unchecked.
    const long long w = width;
    const long long h = height;
    if (fit == FrameFit::WholeSurface || w * 4 <= h * 3) {
        return FrameArea{0, 0, width, height};
    }
    // At least one column, so that a sliver of a surface still has a frame.
    const int frameWidth = static_cast<int>(std::max(1LL, h * 3 / 4));
    return FrameArea{(width - frameWidth) / 2, 0, frameWidth, height};
}

}  // namespace engine
