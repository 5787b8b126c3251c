// The browser's coders: stb_image and stb_image_write, which compile to WebAssembly. stb_image
// checks neither PNG chunk checksums nor whether a JPEG stream is complete, and fills what is
// missing; both are checked here first, so that a damaged file is refused as on the desktop.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/io/ImageCodec.h"

namespace engine::imagecodec {

namespace {

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Walks the chunk lengths alone up to IEND: a file that cannot hold the chunks it announces is
// reported as cut short before any checksum is looked at, as the desktop's coder does.
bool pngChunksFit(const uint8_t* data, size_t size) {
    if (size < 8) {
        return false;
    }
    size_t offset = 8;
    while (size - offset >= 12) {
        const uint32_t length = readBigEndian32(data + offset);
        if (length > size - offset - 12) {
            return false;
        }
        if (std::memcmp(data + offset + 4, "IEND", 4) == 0) {
            return true;
        }
        offset += 12 + length;
    }
    return false;
}

// Walks the chunks: each must fit in the file and match its checksum, the first must be IHDR
// with an acceptable size, and IEND must come.
std::string checkPngChunks(const uint8_t* data, size_t size) {
    if (!pngChunksFit(data, size)) {
        return "file is truncated";
    }
    size_t offset = 8;
    bool first = true;
    while (true) {
        if (size - offset < 12) {
            return "file is truncated";
        }
        const uint32_t length = readBigEndian32(data + offset);
        if (length > size - offset - 12) {
            return "file is truncated";
        }
        const uint8_t* type = data + offset + 4;
        if (readBigEndian32(type + 4 + length) != crc32(type, 4 + length)) {
            return std::string("CRC error in chunk ") + std::string(type, type + 4);
        }
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
                return "IHDR missing";
            }
            if (!acceptableSize(readBigEndian32(type + 4), readBigEndian32(type + 8))) {
                return "image too large";
            }
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return {};
        }
        offset += 12 + length;
    }
}

// Walks the markers up to the end of image, through every scan's entropy-coded data: a stream
// cut short, or with a marker where a scan's data should go on, has no end of image at its end.
std::string checkJpegStructure(const uint8_t* data, size_t size) {
    size_t pos = 2;
    bool sawScan = false;
    while (true) {
        if (pos >= size) {
            return "file is truncated";
        }
        if (data[pos] != 0xFF) {
            return "bad marker";
        }
        while (pos < size && data[pos] == 0xFF) {
            ++pos;  // fill bytes before a marker
        }
        if (pos >= size) {
            return "file is truncated";
        }
        const uint8_t marker = data[pos++];
        if (marker == 0xD9) {
            // Whatever follows the end of image must be padding, not more of the picture.
            for (size_t i = pos; i < size; ++i) {
                if (data[i] != 0x00 && data[i] != 0xFF) {
                    return "end of image inside the data";
                }
            }
            return sawScan ? "" : "no image data";
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // no length
        }
        if (size - pos < 2) {
            return "file is truncated";
        }
        const size_t length = (size_t{data[pos]} << 8) | data[pos + 1];
        if (length < 2 || length > size - pos) {
            return "file is truncated";
        }
        pos += length;
        if (marker != 0xDA) {
            continue;
        }
        sawScan = true;
        // Entropy-coded data: 0xFF is followed by a stuffed zero or a restart marker.
        while (true) {
            if (pos + 1 >= size) {
                return "file is truncated";
            }
            if (data[pos] == 0xFF && data[pos + 1] != 0x00 &&
                !(data[pos + 1] >= 0xD0 && data[pos + 1] <= 0xD7) && data[pos + 1] != 0xFF) {
                break;  // at the next marker
            }
            pos += data[pos] == 0xFF ? 2 : 1;
        }
    }
}

std::string decodeWithStb(const uint8_t* data, size_t size, Decoded& out) {
    if (size > static_cast<size_t>(INT32_MAX)) {
        return "file too large";
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) {
        return stbi_failure_reason();
    }
    if (!acceptableSize(static_cast<unsigned long>(width), static_cast<unsigned long>(height))) {
        return "image too large";
    }
    stbi_uc* pixels =
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) {
        return stbi_failure_reason();
    }
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    out.width = width;
    out.height = height;
    stbi_image_free(pixels);
    return {};
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::string decodePng(const uint8_t* data, size_t size, Decoded& out) {
    if (std::string error = checkPngChunks(data, size); !error.empty()) {
        return error;
    }
    return decodeWithStb(data, size, out);
}

std::string decodePngInBands(const uint8_t* data, size_t size, int bandRows,
                             BandReceiver& receiver) {
    Decoded decoded;
    if (std::string error = decodePng(data, size, decoded); !error.empty()) {
        return error;
    }
    return deliverInBands(decoded, bandRows, receiver);
}

std::string decodeJpeg(const uint8_t* data, size_t size, Decoded& out) {
    if (std::string error = checkJpegStructure(data, size); !error.empty()) {
        return error;
    }
    return decodeWithStb(data, size, out);
}

std::string encodePng(const uint8_t* pixels, int width, int height, int channels,
                      std::vector<uint8_t>& out) {
    out.clear();
    if (!stbi_write_png_to_func(appendBytes, &out, width, height, channels, pixels,
                                width * channels)) {
        out.clear();
        return "stb_image_write failed";
    }
    return {};
}

std::string encodeJpeg(const uint8_t* rgba, int width, int height, int quality,
                       std::vector<uint8_t>& out) {
    out.clear();
    if (!stbi_write_jpg_to_func(appendBytes, &out, width, height, 4, rgba,
                                std::clamp(quality, 1, 100))) {
        out.clear();
        return "stb_image_write failed";
    }
    return {};
}

}  // namespace engine::imagecodec
