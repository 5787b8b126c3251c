// Image decoding: PNG and JPEG from memory, whatever the bytes say about themselves. A decoded
// picture must be as large as it says: width * height RGBA pixels, every one of them readable.
// A PNG is also decoded in bands (as textures load): the bands must come in order, inside the
// picture, and put together be the picture decoded whole whenever both decodes succeed.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"
#include "fuzz/FuzzInput.h"

namespace {

struct CheckedBands final : engine::imagecodec::BandReceiver {
    bool begin(int w, int h) override {
        if (begun || w <= 0 || h <= 0) {
            std::abort();
        }
        begun = true;
        width = w;
        height = h;
        return true;
    }
    void band(uint8_t* rgba, int firstRow, int rows) override {
        if (!begun || firstRow != nextRow || rows <= 0 || rows > bandRows ||
            firstRow + rows > height) {
            std::abort();
        }
        nextRow = firstRow + rows;
        pixels.insert(pixels.end(), rgba, rgba + static_cast<size_t>(width) * rows * 4);
    }
    int bandRows = 1;
    bool begun = false;
    int width = 0, height = 0, nextRow = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::Image* image = engine::Image::create();
    if (image->initWithImageData(data, size)) {
        const size_t bytes = static_cast<size_t>(image->getWidth()) * image->getHeight() * 4;
        if (image->getWidth() <= 0 || image->getHeight() <= 0 || image->getDataLength() != bytes) {
            std::abort();
        }
        const uint8_t* pixels = image->getData();
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < bytes; i += 61) {
            sum = static_cast<uint8_t>(sum + pixels[i]);
        }
        sum = static_cast<uint8_t>(sum + pixels[bytes - 1]);
    }
    if (engine::Image::detectFormat(data, size) == engine::Image::Format::Png) {
        CheckedBands bands;
        bands.bandRows = 1 + (size > 0 ? data[size - 1] % 64 : 0);
        const bool whole = image->getData() != nullptr;
        const bool banded =
            engine::imagecodec::decodePngInBands(data, size, bands.bandRows, bands).empty();
        if (banded && bands.nextRow != bands.height) {
            std::abort();
        }
        if (whole && banded &&
            (bands.width != image->getWidth() || bands.pixels.size() != image->getDataLength() ||
             std::memcmp(bands.pixels.data(), image->getData(), bands.pixels.size()) != 0)) {
            std::abort();
        }
        if (whole != banded) {
            std::abort();
        }
    }
    engine::AutoreleasePool::current().clear();
    return 0;
}
