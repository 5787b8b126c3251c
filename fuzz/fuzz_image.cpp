// Image decoding: PNG and JPEG from memory, whatever the bytes say about themselves. A decoded
// picture must be as large as it says: width * height RGBA pixels, every one of them readable.
#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "fuzz/FuzzInput.h"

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
    engine::AutoreleasePool::current().clear();
    return 0;
}
