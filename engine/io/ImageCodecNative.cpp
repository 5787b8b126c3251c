// The desktop's coders: libpng and libjpeg-turbo.
#include "engine/io/ImageCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>

namespace engine::imagecodec {

namespace {

// libpng allocates (and fills) an ancillary chunk's whole length, as the file states it,
// before it finds that the file ends sooner: a 126-byte file whose text chunk claimed 1.7 GB
// took that much memory and two seconds. Such a file is cut short whatever its chunks say, so
// the chunk lengths are checked against the bytes there are first.
bool chunksFit(const uint8_t* data, size_t size) {
    size_t offset = 8;  // after the signature
    while (size >= offset + 8) {
        const uint32_t length = (uint32_t{data[offset]} << 24) |
                                (uint32_t{data[offset + 1]} << 16) |
                                (uint32_t{data[offset + 2]} << 8) | data[offset + 3];
        // The chunk's type, data and checksum.
        if (size - offset - 8 < uint64_t{length} + 4) {
            return false;
        }
        if (std::memcmp(data + offset + 4, "IEND", 4) == 0) {
            break;  // what follows the end is not read
        }
        offset += 12 + size_t{length};
    }
    return true;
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

}  // namespace

namespace {

// Reads the header and sets libpng's transforms so that rows come out as 8-bit RGBA with
// straight alpha, values as stored (no gamma change). Returns the number of interlace passes.
// Errors long-jump through png_error.
int readPngHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    int colourType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    if (!acceptableSize(width, height)) {
        png_error(png, "image too large");
    }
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
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "unexpected pixel layout");
    }
    return passes;
}

// The whole picture into `out`, or (with a receiver and no interlacing) its bands to the
// receiver, `streamed` then set and `out` left empty; an interlaced picture is read whole.
std::string readPng(const uint8_t* data, size_t size, Decoded& out, int bandRows,
                    BandReceiver* receiver, bool& streamed) {
    streamed = false;
    if (!chunksFit(data, size)) {
        return "file is truncated";
    }
    PngContext context;
    context.data = data;
    context.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        return "out of memory";
    }
    std::vector<uint8_t>& pixels = context.pixels;
    std::vector<png_bytep>& rows = context.rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return context.message;
    }
    png_set_read_fn(png, &context, pngRead);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    const int passes = readPngHeader(png, info, width, height);
    const size_t stride = static_cast<size_t>(width) * 4;
    if (receiver && passes == 1) {
        if (!receiver->begin(static_cast<int>(width), static_cast<int>(height))) {
            png_error(png, kRefusedByReceiver);
        }
        const png_uint_32 band = std::min<png_uint_32>(std::max(bandRows, 1), height);
        pixels.resize(stride * band);
        rows.resize(band);
        for (png_uint_32 y = 0; y < band; ++y) {
            rows[y] = pixels.data() + stride * y;
        }
        for (png_uint_32 first = 0; first < height; first += band) {
            const png_uint_32 count = std::min(band, height - first);
            png_read_rows(png, rows.data(), nullptr, count);
            receiver->band(pixels.data(), static_cast<int>(first), static_cast<int>(count));
        }
        streamed = true;
    } else {
        pixels.resize(stride * height);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            rows[y] = pixels.data() + stride * y;
        }
        png_read_image(png, rows.data());
    }
    // Reading up to IEND catches a file cut short after its pixel data.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    if (!streamed) {
        out.rgba = std::move(pixels);
        out.width = static_cast<int>(width);
        out.height = static_cast<int>(height);
    }
    return {};
}

}  // namespace

std::string decodePng(const uint8_t* data, size_t size, Decoded& out) {
    bool streamed = false;
    return readPng(data, size, out, 0, nullptr, streamed);
}

std::string decodePngInBands(const uint8_t* data, size_t size, int bandRows,
                             BandReceiver& receiver) {
    Decoded decoded;
    bool streamed = false;
    std::string error = readPng(data, size, decoded, bandRows, &receiver, streamed);
    if (error.empty() && !streamed) {
        return deliverInBands(decoded, bandRows, receiver);
    }
    return error;
}

std::string decodeJpeg(const uint8_t* data, size_t size, Decoded& out) {
    jpeg_decompress_struct info;
    JpegError jpegError;
    info.err = jpeg_std_error(&jpegError.manager);
    jpegError.manager.error_exit = jpegErrorExit;
    jpegError.manager.emit_message = jpegEmitMessage;
    std::vector<uint8_t>& pixels = jpegError.pixels;
    if (setjmp(jpegError.jump)) {
        jpeg_destroy_decompress(&info);
        return jpegError.message;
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

    out.rgba = std::move(pixels);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return {};
}

std::string encodePng(const uint8_t* pixels, int width, int height, int channels,
                      std::vector<uint8_t>& out) {
    PngContext context;
    context.output = &out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        return "out of memory";
    }
    std::vector<png_bytep>& rows = context.rows;
    rows.resize(static_cast<size_t>(height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return context.message;
    }
    png_set_write_fn(png, &context, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(pixels) + static_cast<size_t>(y) * width * channels;
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

std::string encodeJpeg(const uint8_t* rgba, int width, int height, int quality,
                       std::vector<uint8_t>& out) {
    jpeg_compress_struct info;
    JpegError jpegError;
    info.err = jpeg_std_error(&jpegError.manager);
    jpegError.manager.error_exit = jpegErrorExit;
    if (setjmp(jpegError.jump)) {
        jpeg_destroy_compress(&info);
        std::free(jpegError.encoded);
        return jpegError.message;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &jpegError.encoded, &jpegError.encodedSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // The fourth byte of each pixel is skipped: JPEG has no alpha.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgba) + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    out.assign(jpegError.encoded, jpegError.encoded + jpegError.encodedSize);
    jpeg_destroy_compress(&info);
    std::free(jpegError.encoded);
    return {};
}

}  // namespace engine::imagecodec
