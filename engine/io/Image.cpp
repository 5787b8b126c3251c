#include "engine/io/Image.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kTag = "Image";

// Far above any picture the game uses; a corrupt header claiming more must not make us allocate.
constexpr int kMaxSide = 16384;
constexpr size_t kMaxPixels = size_t{8192} * 8192;

bool acceptableSize(unsigned long width, unsigned long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<size_t>(width) * height <= kMaxPixels;
}

struct PngContext {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    std::vector<uint8_t>* output = nullptr;
    // Buffers live here rather than as locals of the function that calls setjmp: after a
    // longjmp, locals changed since the setjmp have indeterminate values, and these are freed.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    char message[256] = {};
};

void pngError(png_structp png, png_const_charp message) {
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof(context->message), "%s", message);
    png_longjmp(png, 1);
}

// Warnings (an odd colour profile, a damaged ancillary chunk) do not stop the picture.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (context->size - context->offset < length) {
        png_error(png, "file is truncated");
    }
    std::memcpy(out, context->data + context->offset, length);
    context->offset += length;
}

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    context->output->insert(context->output->end(), data, data + length);
}

void pngFlush(png_structp) {}

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    // Here, not locals, for the same reason as PngContext's buffers.
    std::vector<uint8_t> pixels;
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
};

void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// libjpeg reports a truncated or damaged stream only as a warning and fills the rest with grey;
// a picture with holes is not one we want, so any warning fails the decode.
void jpegEmitMessage(j_common_ptr info, int level) {
    if (level < 0) {
        jpegErrorExit(info);
    }
}

uint8_t unpremultiply(uint8_t colour, uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    return static_cast<uint8_t>(std::min(255, (colour * 255 + alpha / 2) / alpha));
}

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
    m_data.shrink_to_fit();
    m_width = 0;
    m_height = 0;
    m_premultiplied = false;
}

bool Image::initWithImageFile(const std::string& path) {
    clear();
    FileUtils& files = FileUtils::getInstance();
    std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        return false;  // the lookup has logged it
    }
    std::vector<uint8_t> data = files.getDataFromFile(fullPath);
    return decode(data.data(), data.size(), fullPath);
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    clear();
    return decode(data, size, "image data in memory");
}

bool Image::decode(const uint8_t* data, size_t size, const std::string& name) {
    std::string error;
    bool ok = false;
    switch (detectFormat(data, size)) {
        case Format::Png:
            ok = decodePng(data, size, error);
            break;
        case Format::Jpeg:
            ok = decodeJpeg(data, size, error);
            break;
        case Format::Unknown:
            error = size == 0 ? "no data" : "neither PNG nor JPEG";
            break;
    }
    if (!ok) {
        clear();
        ENGINE_LOG_ERROR(kTag, "Cannot decode \"%s\": %s", name.c_str(), error.c_str());
    }
    return ok;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    clear();
    if (rgba == nullptr || !acceptableSize(static_cast<unsigned long>(std::max(width, 0)),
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

bool Image::decodePng(const uint8_t* data, size_t size, std::string& error) {
    PngContext context;
    context.data = data;
    context.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    std::vector<uint8_t>& pixels = context.pixels;
    std::vector<png_bytep>& rows = context.rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = context.message;
        return false;
    }
    png_set_read_fn(png, &context, pngRead);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colourType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    if (!acceptableSize(width, height)) {
        png_error(png, "image too large");
    }
    // Everything becomes 8-bit RGBA with straight alpha, no gamma change: values as stored.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "unexpected pixel layout");
    }
    pixels.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4;
    }
    png_read_image(png, rows.data());
    // Reading up to IEND catches a file cut short after its pixel data.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    m_data = std::move(pixels);
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_premultiplied = false;
    return true;
}

bool Image::decodeJpeg(const uint8_t* data, size_t size, std::string& error) {
    jpeg_decompress_struct info;
    JpegError jpegError;
    info.err = jpeg_std_error(&jpegError.manager);
    jpegError.manager.error_exit = jpegErrorExit;
    jpegError.manager.emit_message = jpegEmitMessage;
    std::vector<uint8_t>& pixels = jpegError.pixels;
    if (setjmp(jpegError.jump)) {
        jpeg_destroy_decompress(&info);
        error = jpegError.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!acceptableSize(info.image_width, info.image_height)) {
        std::snprintf(jpegError.message, sizeof(jpegError.message), "image too large (%ux%u)",
                      info.image_width, info.image_height);
        std::longjmp(jpegError.jump, 1);
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t width = info.output_width;
    const size_t height = info.output_height;
    pixels.resize(width * height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + static_cast<size_t>(info.output_scanline) * width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    m_data = std::move(pixels);
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_premultiplied = false;
    return true;
}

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

    PngContext context;
    context.output = &out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        ENGINE_LOG_ERROR(kTag, "Cannot encode PNG: out of memory");
        return false;
    }
    std::vector<png_bytep>& rows = context.rows;
    rows.resize(static_cast<size_t>(m_height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ENGINE_LOG_ERROR(kTag, "Cannot encode PNG: %s", context.message);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &context, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_width), static_cast<png_uint_32>(m_height),
                 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < m_height; ++y) {
        rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * m_width * channels;
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Image::encodeJpeg(std::vector<uint8_t>& out, int quality) const {
    out.clear();
    if (m_data.empty()) {
        ENGINE_LOG_ERROR(kTag, "Cannot encode an empty image as JPEG");
        return false;
    }
    jpeg_compress_struct info;
    JpegError jpegError;
    info.err = jpeg_std_error(&jpegError.manager);
    jpegError.manager.error_exit = jpegErrorExit;
    if (setjmp(jpegError.jump)) {
        jpeg_destroy_compress(&info);
        std::free(jpegError.encoded);
        ENGINE_LOG_ERROR(kTag, "Cannot encode JPEG: %s", jpegError.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &jpegError.encoded, &jpegError.encodedSize);
    info.image_width = static_cast<JDIMENSION>(m_width);
    info.image_height = static_cast<JDIMENSION>(m_height);
    // The fourth byte of each pixel is skipped: JPEG has no alpha.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(m_width) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(m_data.data()) + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    out.assign(jpegError.encoded, jpegError.encoded + jpegError.encodedSize);
    jpeg_destroy_compress(&info);
    std::free(jpegError.encoded);
    return true;
}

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
        ENGINE_LOG_ERROR(kTag, "Image not saved to \"%s\"", fullPath.c_str());
        return false;
    }
    return FileUtils::getInstance().writeDataToFile(encoded, fullPath);
}

}  // namespace engine
