/*
 * Keeps one picture as RGBA8 pixels with its size and a flag saying whether colour is already
 * multiplied by alpha. The inits empty the image first and fill it only once the input is
 * accepted, so a failure leaves it empty. Encoded input goes through `detectFormat` to the
 * matching codec in `decodeBytes`, whose error text the callers log. Saving runs the other way:
 * the extension picks an encoder, the bytes are built in memory, and `FileUtils` writes them.
 */
#include "engine/io/Image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ImageCodec.h"

namespace engine {

namespace {

constexpr const char* kTag = "Image";

// Rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. Colour larger than
// alpha, possible in raw input, would pass 255 and is capped. At alpha 0 there is nothing to
// divide by, so the result is black.
uint8_t unpremultiply(uint8_t colour, uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    return static_cast<uint8_t>(std::min(255, (colour * 255 + alpha / 2) / alpha));
}

// Compares from the last character backwards; the length test keeps the walk inside `text`. The
// casts are needed because `tolower` is undefined for negative char values.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

Image* Image::create() {
    Image* image = new Image();
    image->autorelease();
    return image;
}

void Image::clear() {
    m_data.clear();
    // Clearing alone would keep the capacity, and with it the memory of a large picture.
    m_data.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    m_premultiplied = false;
}

// False means only that the lookup failed. A file that is found but cannot be read gives true with
// empty data, which the decode then reports as "no data".
bool Image::readFile(const std::string& path, std::string& fullPath, std::vector<uint8_t>& data) {
    FileUtils& files = FileUtils::getInstance();
    fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        return false;  // the lookup has logged it
    }
    data = files.getDataFromFile(fullPath);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    std::string fullPath;
    std::vector<uint8_t> data;
    return readFile(path, fullPath, data) && decode(data.data(), data.size(), fullPath);
}

bool Image::decodeFileInBands(const std::string& path, int bandRows,
                              imagecodec::BandReceiver& receiver) {
    std::string fullPath;
    std::vector<uint8_t> data;
    if (!readFile(path, fullPath, data)) {
        return false;
    }
    std::string error;
    // Only PNG has a band decoder. Everything else is decoded whole and then sliced, and unknown
    // bytes take that way too, to get their error text from `decodeBytes`.
    if (detectFormat(data.data(), data.size()) == Format::Png) {
        error = imagecodec::decodePngInBands(data.data(), data.size(), bandRows, receiver);
    } else {
        imagecodec::Decoded decoded;
        error = decodeBytes(data.data(), data.size(), decoded);
        if (error.empty()) {
            error = imagecodec::deliverInBands(decoded, bandRows, receiver);
        }
    }
    // A receiver that refused the picture has said why.
    if (!error.empty() && error != imagecodec::kRefusedByReceiver) {
        logDecodeError(fullPath, error);
    }
    return error.empty();
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    clear();
    return decode(data, size, "image data in memory");
}

// `name` serves only the log line. Decoding goes into a local, so the members change together and
// only on success, and the pixels are moved, not copied.
bool Image::decode(const uint8_t* data, size_t size, const std::string& name) {
    imagecodec::Decoded decoded;
    if (std::string error = decodeBytes(data, size, decoded); !error.empty()) {
        clear();
        logDecodeError(name, error);
        return false;
    }
    m_data = std::move(decoded.rgba);
    m_width = decoded.width;
    m_height = decoded.height;
    // Both codecs deliver straight alpha.
    m_premultiplied = false;
    return true;
}

std::string Image::decodeBytes(const uint8_t* data, size_t size, imagecodec::Decoded& out) {
    switch (detectFormat(data, size)) {
        case Format::Png:
            return imagecodec::decodePng(data, size, out);
        case Format::Jpeg:
            return imagecodec::decodeJpeg(data, size, out);
        case Format::Unknown:
            break;
    }
    // Reached only for unknown formats, since the other cases return.
    return size == 0 ? "no data" : "neither PNG nor JPEG";
}

void Image::logDecodeError(const std::string& name, const std::string& error) {
    ENGINE_LOG_ERROR(kTag, "Cannot decode \"%s\": %s", name.c_str(), error.c_str());
}

// `rgba` must hold width * height * 4 bytes, which cannot be checked here. It must not point into
// this image's own pixels, because they are released before the copy.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    clear();
    // Negative sides become 0, which `acceptableSize` refuses.
    if (rgba == nullptr ||
        !imagecodec::acceptableSize(static_cast<unsigned long>(std::max(width, 0)),
                                    static_cast<unsigned long>(std::max(height, 0)))) {
        ENGINE_LOG_ERROR(kTag, "Raw image data refused: %dx%d%s", width, height,
                         rgba == nullptr ? " with no pixels" : "");
        return false;
    }
    m_data.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    m_width = width;
    m_height = height;
    m_premultiplied = premultiplied;
    return true;
}

bool Image::initWithRawData(std::vector<uint8_t>&& rgba, int width, int height,
                            bool premultiplied) {
    clear();
    // The byte count is compared only after the sides have passed, so no negative side reaches the
    // multiplication. The match must be exact because flipping and encoding work out positions
    // from width and height. On refusal the caller's vector is untouched, as the move comes later.
    if (!imagecodec::acceptableSize(static_cast<unsigned long>(std::max(width, 0)),
                                    static_cast<unsigned long>(std::max(height, 0))) ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        ENGINE_LOG_ERROR(kTag, "Raw image data refused: %dx%d with %zu bytes", width, height,
                         rgba.size());
        return false;
    }
    m_data = std::move(rgba);
    m_width = width;
    m_height = height;
    m_premultiplied = premultiplied;
    return true;
}

// Looks at the leading bytes only, so a match does not mean the rest can be decoded. Each length
// test comes before the bytes it covers are read.
Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr) {
        return Format::Unknown;
    }
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) {
        return Format::Png;
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return Format::Jpeg;
    }
    return Format::Unknown;
}

// The flag guards against a second multiplication, which would darken the picture. Adding 127
// rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100. Low alpha loses
// colour for good: 10 at alpha 1 becomes 0, and `unpremultiply` cannot bring it back.
void Image::premultiplyAlpha() {
    if (m_premultiplied) {
        return;
    }
    for (size_t i = 0; i + 3 < m_data.size(); i += 4) {
        unsigned alpha = m_data[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            m_data[i + c] = static_cast<uint8_t>((m_data[i + c] * alpha + 127) / 255);
        }
    }
    m_premultiplied = true;
}

void Image::flipVertically() {
    const size_t stride = static_cast<size_t>(m_width) * 4;
    // Swaps rows pairwise from the outside in. With 5 rows, 0 and 4 change places, then 1 and 3,
    // and row 2 stays. An empty image starts with `bottom` at -1 and does nothing.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(m_data.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         m_data.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         m_data.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
    }
}

bool Image::encodePng(std::vector<uint8_t>& out, bool withAlpha) const {
    out.clear();
    if (m_data.empty()) {
        ENGINE_LOG_ERROR(kTag, "Cannot encode an empty image as PNG");
        return false;
    }
    const size_t channels = withAlpha ? 4 : 3;
    // PNG stores straight alpha; without alpha the stored colour (premultiplied or not) is
    // what the picture shows over black.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_width) * m_height * channels);
    // `src` moves 4 bytes a pixel and `dst` 3 or 4, so the two drift apart when alpha is dropped.
    for (size_t src = 0, dst = 0; src < m_data.size(); src += 4, dst += channels) {
        uint8_t alpha = m_data[src + 3];
        for (size_t c = 0; c < 3; ++c) {
            pixels[dst + c] = withAlpha && m_premultiplied ? unpremultiply(m_data[src + c], alpha)
                                                           : m_data[src + c];
        }
        if (withAlpha) {
            pixels[dst + 3] = alpha;
        }
    }

    if (std::string error = imagecodec::encodePng(pixels.data(), m_width, m_height,
                                                  static_cast<int>(channels), out);
        !error.empty()) {
        ENGINE_LOG_ERROR(kTag, "Cannot encode PNG: %s", error.c_str());
        // The encoder may have appended part of a file before failing; callers get either a whole
        // PNG or nothing.
        out.clear();
        return false;
    }
    return true;
}

// Colour goes out as stored, with no blending: in a straight-alpha image, transparent pixels show
// whatever colour they hold.
bool Image::encodeJpeg(std::vector<uint8_t>& out, int quality) const {
    out.clear();
    if (m_data.empty()) {
        ENGINE_LOG_ERROR(kTag, "Cannot encode an empty image as JPEG");
        return false;
    }
    if (std::string error = imagecodec::encodeJpeg(m_data.data(), m_width, m_height, quality, out);
        !error.empty()) {
        ENGINE_LOG_ERROR(kTag, "Cannot encode JPEG: %s", error.c_str());
        out.clear();
        return false;
    }
    return true;
}

// `isToRGB` affects PNG only. Encoding finishes in memory before the target is touched, so a
// failed encode leaves an existing file as it was.
bool Image::saveToFile(const std::string& fullPath, bool isToRGB) const {
    std::vector<uint8_t> encoded;
    bool ok = false;
    if (endsWithIgnoringCase(fullPath, ".png")) {
        ok = encodePng(encoded, !isToRGB);
    } else if (endsWithIgnoringCase(fullPath, ".jpg") || endsWithIgnoringCase(fullPath, ".jpeg")) {
        ok = encodeJpeg(encoded, 90);
    } else {
        ENGINE_LOG_ERROR(kTag, "Cannot save \"%s\": the name must end in .png, .jpg or .jpeg",
                         fullPath.c_str());
        return false;
    }
    if (!ok) {
        // The encoder's own line gives the reason but does not know the path, so this one adds it.
        ENGINE_LOG_ERROR(kTag, "Image not saved to \"%s\"", fullPath.c_str());
        return false;
    }
    return FileUtils::getInstance().writeDataToFile(encoded, fullPath);
}

}  // namespace engine
