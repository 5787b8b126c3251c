#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

namespace imagecodec {
struct Decoded;
class BandReceiver;
}  // namespace imagecodec

// An RGBA8 picture in memory, top row first. Decodes PNG (any colour type, alpha kept straight
// as stored) and JPEG (alpha 255); encodes both. A corrupt or truncated file makes the init
// return false with a log line and leaves the image empty.
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg };

    Image() = default;
    // An empty image owned by the current autorelease pool.
    static Image* create();

    // The path is resolved through FileUtils.
    bool initWithImageFile(const std::string& path);
    // PNG or JPEG, told apart by the signature.
    bool initWithImageData(const uint8_t* data, size_t size);
    // Decodes the file as initWithImageFile does, handing the picture to `receiver` in bands
    // of `bandRows` rows (imagecodec::decodePngInBands; a JPEG is decoded whole first). False,
    // with the same log line, when the file cannot be found or decoded.
    static bool decodeFileInBands(const std::string& path, int bandRows,
                                  imagecodec::BandReceiver& receiver);
    // Copies width * height * 4 bytes.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied = false);
    // Takes the pixels over; they must be exactly width * height * 4 bytes (else false, and
    // the image is left empty).
    bool initWithRawData(std::vector<uint8_t>&& rgba, int width, int height,
                         bool premultiplied = false);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const uint8_t* getData() const { return m_data.empty() ? nullptr : m_data.data(); }
    size_t getDataLength() const { return m_data.size(); }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    bool isEmpty() const { return m_data.empty(); }

    // Multiplies colour by alpha once; does nothing if already premultiplied.
    void premultiplyAlpha();
    void flipVertically();

    // ".png" or ".jpg"/".jpeg" by extension, case-insensitive. PNG keeps alpha unless isToRGB;
    // JPEG never has alpha (quality 90). Written through a temporary file and a rename.
    // Returns false and logs on failure.
    bool saveToFile(const std::string& fullPath, bool isToRGB = true) const;

    // Encoders and the signature test, for callers that keep bytes in memory.
    static Format detectFormat(const uint8_t* data, size_t size);
    // PNG or JPEG bytes (told apart by the signature) decoded as the inits decode them, straight
    // alpha; "" on success, else what is wrong (nothing is logged).
    static std::string decodeBytes(const uint8_t* data, size_t size, imagecodec::Decoded& out);
    bool encodePng(std::vector<uint8_t>& out, bool withAlpha) const;
    bool encodeJpeg(std::vector<uint8_t>& out, int quality = 90) const;

private:
    // The file's full path and bytes; false when the lookup failed (it logged why).
    static bool readFile(const std::string& path, std::string& fullPath,
                         std::vector<uint8_t>& data);
    // The one line a failed decode logs.
    static void logDecodeError(const std::string& name, const std::string& error);
    // Each logs one line naming the source on failure.
    bool decode(const uint8_t* data, size_t size, const std::string& name);
    void clear();

    std::vector<uint8_t> m_data;
    int m_width = 0;
    int m_height = 0;
    bool m_premultiplied = false;
};

}  // namespace engine
