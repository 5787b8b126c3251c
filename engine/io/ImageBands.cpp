/*
 * Hands out a decoded picture as slices of its own pixels, so a receiver's in-place changes land
 * in `decoded`.
 */
#include <algorithm>

#include "engine/io/ImageCodec.h"

namespace engine::imagecodec {

std::string deliverInBands(Decoded& decoded, int bandRows, BandReceiver& receiver) {
    if (!receiver.begin(decoded.width, decoded.height)) {
        return kRefusedByReceiver;
    }
    // Below 1 the loop would not advance. Ten rows in bands of four arrive as 4, 4 and 2.
    bandRows = std::max(bandRows, 1);
    const size_t stride = static_cast<size_t>(decoded.width) * 4;
    for (int row = 0; row < decoded.height; row += bandRows) {
        receiver.band(decoded.rgba.data() + stride * static_cast<size_t>(row), row,
                      std::min(bandRows, decoded.height - row));
    }
    return {};
}

}  // namespace engine::imagecodec
