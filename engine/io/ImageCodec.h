#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The PNG and JPEG coders behind Image. Two forms exist and the build picks one: the desktop's
// (libpng, libjpeg-turbo; ImageCodecNative.cpp) and the browser's (stb_image, stb_image_write;
// web/ImageCodecStb.cpp). Both read every PNG colour type to 8-bit RGBA with straight alpha as
// stored, read JPEG as opaque RGBA, and refuse a truncated or damaged file rather than return a
// picture with holes.
namespace engine::imagecodec {

// Far above any picture the game uses; a corrupt header claiming more must not make us allocate.
constexpr int kMaxSide = 16384;
constexpr size_t kMaxPixels = size_t{8192} * 8192;

inline bool acceptableSize(unsigned long width, unsigned long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<size_t>(width) * height <= kMaxPixels;
}

struct Decoded {
    std::vector<uint8_t> rgba;  // top row first
    int width = 0;
    int height = 0;
};

// Each returns "" on success, else what is wrong (for the caller's log line).
std::string decodePng(const uint8_t* data, size_t size, Decoded& out);
std::string decodeJpeg(const uint8_t* data, size_t size, Decoded& out);

constexpr const char* kRefusedByReceiver = "refused by its receiver";

// Takes a decoded picture band by band, top band first.
class BandReceiver {
public:
    virtual ~BandReceiver() = default;
    // The picture's size, before any band. False stops the decode, which then fails with
    // kRefusedByReceiver (the receiver says why).
    virtual bool begin(int width, int height) = 0;
    // `rows` rows of RGBA (straight alpha as stored, top row first) from picture row
    // `firstRow` on; the receiver may change them in place.
    virtual void band(uint8_t* rgba, int firstRow, int rows) = 0;
};

// What decodePng gives, handed over in bands of `bandRows` rows (at least 1) through one
// band-sized buffer, so that a large picture is never in memory whole. The desktop's libpng
// reads row by row; an interlaced file, and the browser's decoder, decode the whole picture
// first. A decode can fail after bands were delivered. "" on success, as above.
std::string decodePngInBands(const uint8_t* data, size_t size, int bandRows,
                             BandReceiver& receiver);
// Hands a whole decoded picture over in bands, for decoders that cannot stream.
std::string deliverInBands(Decoded& decoded, int bandRows, BandReceiver& receiver);
// `pixels` holds width * height pixels of `channels` bytes (3: RGB, 4: RGBA with straight alpha).
std::string encodePng(const uint8_t* pixels, int width, int height, int channels,
                      std::vector<uint8_t>& out);
// `rgba`: width * height RGBA pixels; the fourth byte is ignored. Quality 1 to 100.
std::string encodeJpeg(const uint8_t* rgba, int width, int height, int quality,
                       std::vector<uint8_t>& out);

}  // namespace engine::imagecodec
