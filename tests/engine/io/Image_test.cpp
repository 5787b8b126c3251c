/*
 * Tests Image mainly by sending made-up RGBA pixels through it: they are encoded as PNG or JPEG,
 * decoded again and compared, exactly for PNG and within a tolerance for JPEG. Fixture files check
 * how other PNG colour types become RGBA, and decoding in bands is held against decoding whole.
 * The remaining tests give it damaged, missing or mismatched input, which has to fail, leave the
 * image empty and log one line per failed decode.
 */
#include "engine/io/Image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/TempFolder.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

class ImageTest : public ::testing::Test {
protected:
    // This is a setting of the process, not of the fixture, so TearDown has to turn it on again
    // for the tests that follow.
    void SetUp() override { setStandardErrorLogging(false); }
    void TearDown() override { setStandardErrorLogging(true); }

    testing::TempFolder m_folder;
};

// Every channel varies on its own, and alpha takes 0 and 255 as well as values between, so a
// swapped channel, a lost row or an alpha change shows.
std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Spreads the columns over 0 to 255: with width 37 the last one is 36 * 255 / 36,
            // exactly 255. Width and height must be at least 2, or these two lines divide by zero.
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            // Depends on both axes, so neighbours differ in either direction; the value wraps at
            // 256.
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
            // The sum x + y picks the alpha: a sum of 3 gives 0, 4 gives 255 and 5 gives x * 9, so
            // the pixel at (2, 3) has alpha 18. From x = 29 on, x * 9 exceeds 255 and the cast
            // wraps it.
            p[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 255 : x * 9);
        }
    }
    return pixels;
}

// A smooth picture, as JPEG is meant for.
std::vector<uint8_t> gradient(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Divides by width - 1 and height - 1 as pattern does, so a single column or row is
            // not allowed here either.
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            p[2] = 128;
            p[3] = 77;  // dropped by JPEG
        }
    }
    return pixels;
}

// Copies the pixels, so the result stays as it is when the image is changed or loaded again.
std::vector<uint8_t> bytesOf(const Image& image) {
    return std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLength());
}

TEST_F(ImageTest, PngRoundTripIsExact) {
    const int width = 37, height = 23;  // odd sizes catch stride mistakes
    const std::vector<uint8_t> pixels = pattern(width, height);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), width, height));

    // The format follows from the extension, and upper case has to select PNG too.
    const std::string path = m_folder.path() + "pattern.PNG";
    ASSERT_TRUE(source.saveToFile(path, false));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(path));
    EXPECT_EQ(loaded.getWidth(), width);
    EXPECT_EQ(loaded.getHeight(), height);
    EXPECT_FALSE(loaded.hasPremultipliedAlpha());
    EXPECT_EQ(bytesOf(loaded), pixels);

    // Without alpha the colours stay and every pixel becomes opaque.
    ASSERT_TRUE(source.saveToFile(path));
    // The save above left out its second argument, whose default drops the alpha. The same Image
    // is filled again and must replace the picture it held.
    ASSERT_TRUE(loaded.initWithImageFile(path));
    std::vector<uint8_t> opaque = pixels;
    for (size_t i = 3; i < opaque.size(); i += 4) {
        opaque[i] = 255;
    }
    EXPECT_EQ(bytesOf(loaded), opaque);
    // After two saves to one path the folder holds one entry, so no temporary file remained.
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"pattern.PNG"});
}

TEST_F(ImageTest, PremultipliedPixelsAreSavedAsStraightAlpha) {
    const int width = 16, height = 16;
    Image image;
    const std::vector<uint8_t> pixels = pattern(width, height);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height));
    image.premultiplyAlpha();
    image.premultiplyAlpha();  // only once
    const std::vector<uint8_t> premultiplied = bytesOf(image);
    // The product is divided by 255 with 127 added, which rounds to the nearest value. Byte 4 is
    // the red of the second pixel: 17 with alpha 255 gives (4335 + 127) / 255 = 17.
    EXPECT_EQ(premultiplied[4 * 1 + 0], (pixels[4] * pixels[7] + 127) / 255);

    std::vector<uint8_t> png;
    ASSERT_TRUE(image.encodePng(png, true));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageData(png.data(), png.size()));
    // Both sides are compared premultiplied, because the way back to straight alpha is lossy: at
    // alpha 0 the colour is gone, and at low alpha it is coarse. Multiplied again, the bytes
    // differ by at most 1.
    loaded.premultiplyAlpha();
    const std::vector<uint8_t> reloaded = bytesOf(loaded);
    // An ASSERT, because the loop below indexes both vectors by the size of one.
    ASSERT_EQ(reloaded.size(), premultiplied.size());
    for (size_t i = 0; i < reloaded.size(); ++i) {
        ASSERT_NEAR(reloaded[i], premultiplied[i], 1) << "byte " << i;
    }
}

TEST_F(ImageTest, JpegRoundTripIsCloseAndOpaque) {
    const int width = 64, height = 48;
    const std::vector<uint8_t> pixels = gradient(width, height);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), width, height));
    for (const char* name : {"photo.jpg", "photo.JPEG"}) {
        SCOPED_TRACE(name);
        const std::string path = m_folder.path() + name;
        ASSERT_TRUE(source.saveToFile(path));
        Image loaded;
        ASSERT_TRUE(loaded.initWithImageFile(path));
        ASSERT_EQ(loaded.getWidth(), width);
        ASSERT_EQ(loaded.getHeight(), height);
        const uint8_t* out = loaded.getData();
        long totalError = 0;
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // JPEG stores no alpha, so the decoder has to supply 255 and not the 77 that went in.
            // These bytes stay out of the error sums.
            if (i % 4 == 3) {
                ASSERT_EQ(out[i], 255);
                continue;
            }
            // Both bytes are promoted to int before the subtraction, so a negative difference does
            // not wrap.
            int error = std::abs(out[i] - pixels[i]);
            totalError += error;
            worst = std::max(worst, error);
        }
        // Only three of four bytes were counted: 64 x 48 pixels are 12,288 bytes, of which 9,216
        // are colour. The mean catches a general shift, the worst value a single bad spot.
        EXPECT_LT(static_cast<double>(totalError) / (pixels.size() * 3 / 4), 2.0);
        EXPECT_LE(worst, 12);
    }
}

TEST_F(ImageTest, FlipReversesTheRows) {
    // An odd height has a middle row that must stay in place, an even one has none, and a single
    // row must come out unchanged.
    for (int height : {1, 2, 3, 4}) {
        SCOPED_TRACE(height);
        const int width = 3;
        // pattern needs at least two rows, so for height 1 it makes two and the image takes only
        // the first.
        const std::vector<uint8_t> pixels = pattern(width, std::max(height, 2));
        Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height));
        image.flipVertically();
        const size_t stride = width * 4;
        for (int y = 0; y < height; ++y) {
            // Row y has to equal source row height - 1 - y: with height 3, rows 0, 1 and 2 come
            // from 2, 1 and 0.
            EXPECT_EQ(0, std::memcmp(image.getData() + y * stride,
                                     pixels.data() + (height - 1 - y) * stride, stride))
                << "row " << y;
        }
    }
}

// Written by libpng itself (interlaced, one file per colour type), so the decoder's conversions
// to RGBA are checked against what the file stores, by every form of the decoder.
const std::string kFixtures = std::string(MOSSGROVE_SOURCE_DIR) + "/tests/engine/io/fixtures/";

TEST_F(ImageTest, EveryPngColourTypeDecodesToStraightRgba) {
    struct Case {
        const char* file;
        std::vector<uint8_t> expected;  // 2 x 1 pixels, RGBA
    };
    // The files store: grey 10, 200; grey 1-bit 0, 1; grey 10 alpha 0, grey 200 alpha 128;
    // RGB 16-bit 0x0102 0x0304 0x0506, 0xFA00 0xFB00 0xFC00; palette indices 1, 0 of
    // {9, 8, 7 alpha 40}, {1, 2, 3}.
    const Case cases[] = {
        {"grey-8.png", {10, 10, 10, 255, 200, 200, 200, 255}},
        {"grey-1.png", {0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey-alpha.png", {10, 10, 10, 0, 200, 200, 200, 128}},
        {"rgb-16.png", {1, 3, 5, 255, 250, 251, 252, 255}},
        {"palette-trns.png", {1, 2, 3, 255, 9, 8, 7, 40}},
    };
    // Grey is copied into all three colours, and 1-bit grey is stretched to 0 or 255. A 16-bit
    // channel keeps its high byte: 0xFA00 gives 250, where scaling by 255 / 65535 would give 249.
    // A palette entry with no alpha of its own becomes opaque.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        ASSERT_TRUE(image.initWithImageFile(kFixtures + c.file));
        ASSERT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.getHeight(), 1);
        EXPECT_EQ(bytesOf(image), c.expected);
    }
}

// Puts the bands it is given together again, and checks that they come in order.
struct CollectedBands final : imagecodec::BandReceiver {
    // Must come before the first band, which needs the width to know how many bytes a row takes.
    bool begin(int w, int h) override {
        width = w;
        height = h;
        return accept;
    }
    void band(uint8_t* rgba, int firstRow, int rows) override {
        // Once false, the flag stays false. With 23 rows and a limit of 5, bands that start at 0,
        // 5, 10, 15 and 20 pass, the last with 3 rows; a gap, a repeat, an empty band or one over
        // the limit does not.
        ordered = ordered && firstRow == nextRow && rows > 0 && rows <= bandRows;
        nextRow = firstRow + rows;
        pixels.insert(pixels.end(), rgba, rgba + static_cast<size_t>(width) * rows * 4);
    }
    // The most rows one band may have; a test sets it to the same number it passes to the decoder.
    int bandRows = 1;
    // The answer of begin; with false the decode fails and no band arrives.
    bool accept = true;
    int width = 0, height = 0, nextRow = 0;
    bool ordered = true;
    std::vector<uint8_t> pixels;
};

// Band by band, the picture is the one decoded whole: a file read row by row (the game's own
// PNG, a JPEG) and interlaced ones that are read whole first, in bands that do and do not
// divide the height. A receiver that refuses the picture fails the decode, and says why itself.
TEST_F(ImageTest, APictureDecodedInBandsIsThePictureDecodedWhole) {
    Image source;
    // The vector is a temporary that dies at the end of this statement, and source is saved later,
    // so this relies on initWithRawData copying the pixels.
    ASSERT_TRUE(source.initWithRawData(pattern(37, 23).data(), 37, 23));
    ASSERT_TRUE(source.saveToFile(m_folder.path() + "pattern.png", false));
    ASSERT_TRUE(source.saveToFile(m_folder.path() + "pattern.jpg"));
    for (const std::string& path :
         {m_folder.path() + "pattern.png", m_folder.path() + "pattern.jpg",
          kFixtures + "grey-alpha.png", kFixtures + "palette-trns.png"}) {
        Image whole;
        ASSERT_TRUE(whole.initWithImageFile(path));
        // For the 23 rows of the pattern, 1 gives single rows, 5 leaves 3 over, 23 takes the
        // picture in one band and 64 is more than it has. The two fixtures are one row high.
        for (const int bandRows : {1, 5, 23, 64}) {
            SCOPED_TRACE(path + " in bands of " + std::to_string(bandRows));
            CollectedBands bands;
            bands.bandRows = bandRows;
            ASSERT_TRUE(Image::decodeFileInBands(path, bandRows, bands));
            EXPECT_EQ(bands.width, whole.getWidth());
            EXPECT_EQ(bands.height, whole.getHeight());
            EXPECT_TRUE(bands.ordered);
            EXPECT_EQ(bands.nextRow, whole.getHeight());
            EXPECT_EQ(bands.pixels, bytesOf(whole));
        }
    }
    ScopedLogCapture log;
    CollectedBands refusing;
    refusing.accept = false;
    // The same file decoded well above, so this failure comes from the refusal alone, and the
    // decoder logs nothing for it.
    EXPECT_FALSE(Image::decodeFileInBands(m_folder.path() + "pattern.png", 8, refusing));
    EXPECT_TRUE(refusing.pixels.empty());
    EXPECT_TRUE(log.lines().empty());
}

// Sets the size in a PNG's header and fixes the chunk's checksum, so only the size is wrong.
std::vector<uint8_t> withPngSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    const size_t ihdr = 8 + 8;  // signature, then the chunk's length and type
    // PNG stores integers with the highest byte first: i = 0 takes bits 24 to 31 and i = 3 the
    // lowest eight. The width fills offsets 16 to 19 and the height 20 to 23, so the header chunk
    // must directly follow the signature.
    for (int i = 0; i < 4; ++i) {
        png[ihdr + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[ihdr + 4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    // This is the CRC-32 of PNG worked bit by bit, lowest bit first, starting from all ones and
    // inverted at the end. It covers the chunk's type and its 13 data bytes, offsets 12 to 28, but
    // not the length before them.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) {
        // The checksum directly follows the data, at offsets 29 to 32.
        png[ihdr + 13 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    return png;
}

// Guards a fuzz find: libpng allocated and filled the length a chunk claims before finding the
// file shorter, so these 126 bytes (a text chunk claiming 1.7 GB) took 1.7 GB and two seconds.
TEST_F(ImageTest, AChunkClaimingMoreThanTheFileHoldsIsRefusedWithoutTakingItsLength) {
    testsupport::ExpectedErrors expectedErrors({"Cannot decode"});
    const std::string path =
        MOSSGROVE_SOURCE_DIR "/tests/engine/io/fixtures/text-chunk-of-1.7-gb.png";
    // ru_maxrss is the largest resident size the process has reached so far, in kilobytes on
    // Linux, and it does not fall when memory is freed. The difference between the two readings is
    // how far this load raised the peak, and it must stay below 256 MB.
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    ScopedLogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(path));
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes at the peak";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("truncated"));
}

TEST_F(ImageTest, CorruptOrTruncatedDataIsAnErrorWithOneLogLine) {
    testsupport::ExpectedErrors expectedErrors({"Cannot decode"});
    const std::vector<uint8_t> pixels = pattern(40, 30);
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), 40, 30));
    std::vector<uint8_t> png, jpeg;
    ASSERT_TRUE(source.encodePng(png, true));
    ASSERT_TRUE(source.encodeJpeg(jpeg));

    // Keeps the first size bytes; size must not exceed the length, or the end iterator points
    // outside the vector.
    auto cut = [](const std::vector<uint8_t>& bytes, size_t size) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + size);
    };
    std::vector<uint8_t> flippedPixelData = png;
    flippedPixelData[png.size() / 2] ^= 0xFF;  // inside IDAT: its checksum no longer matches
    // JPEG carries no checksum, so only damage that breaks its structure can be told apart: here
    // an end-of-image marker in the middle of the scan.
    const uint8_t startOfScan[] = {0xFF, 0xDA};
    const size_t scan =
        std::search(jpeg.begin(), jpeg.end(), startOfScan, startOfScan + 2) - jpeg.begin();
    // Fails when the marker was not found, because search then returns the end. It also leaves
    // room for the two bytes written halfway between the scan's start and the end of the data.
    ASSERT_LT(scan + 16, jpeg.size());
    std::vector<uint8_t> damagedJpeg = jpeg;
    damagedJpeg[(scan + jpeg.size()) / 2] = 0xFF;
    damagedJpeg[(scan + jpeg.size()) / 2 + 1] = 0xD9;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The end chunk of a PNG is 12 bytes: length, type and checksum with no data. The false sizes
    // go through withPngSize so that the size itself is refused and not a wrong checksum; 100000 x
    // 100000 pixels of 4 bytes would take 40 GB.
    const Case cases[] = {
        {"PNG cut in half", cut(png, png.size() / 2)},
        {"PNG signature only", cut(png, 8)},
        {"PNG without its end chunk", cut(png, png.size() - 12)},
        {"PNG with damaged pixel data", flippedPixelData},
        {"PNG claiming 100000 x 100000", withPngSize(png, 100000, 100000)},
        {"PNG claiming 0 x 30", withPngSize(png, 0, 30)},
        {"JPEG cut in half", cut(jpeg, jpeg.size() / 2)},
        {"JPEG marker only", cut(jpeg, 3)},
        {"JPEG with a marker inside its scan", damagedJpeg},
        {"not an image", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.path() + "broken.img";
        std::string contents(c.bytes.begin(), c.bytes.end());
        m_folder.write("broken.img", contents);
        ScopedLogCapture log;
        Image image;
        // The same bytes go in by memory, by file and by bands. The log is cleared between the
        // ways in, so each has to account for exactly one line, and those that read a file must
        // name its path.
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(log.lines().size(), 1u);
        log.clear();
        EXPECT_FALSE(image.initWithImageFile(path));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(path));
        // After two failed loads there must be no size and no pixels left from a partial decode.
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getData(), nullptr);
        log.clear();
        CollectedBands bands;
        bands.bandRows = 8;
        EXPECT_FALSE(Image::decodeFileInBands(path, 8, bands));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(path));
    }
}

TEST_F(ImageTest, FailedInitLeavesAnEmptyImageAndSavingItFails) {
    testsupport::ExpectedErrors expectedErrors({"File not found", "Cannot encode an empty image",
                                                "Image not saved", "Raw image data refused",
                                                "Cannot save", "Cannot write"});
    const std::vector<uint8_t> pixels = pattern(4, 4);
    Image image;
    // Starts from a good picture, so the failed load below has something to clear.
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 4, 4));
    ScopedLogCapture log;
    EXPECT_FALSE(image.initWithImageFile("no-such-image.png"));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_FALSE(image.saveToFile(m_folder.path() + "empty.png"));
    EXPECT_FALSE(image.initWithRawData(nullptr, 4, 4));
    EXPECT_FALSE(image.initWithRawData(pixels.data(), -1, 4));
    // Pixels handed over must be exactly the size's.
    for (size_t bytes : {pixels.size() - 1, pixels.size() + 4, size_t{0}}) {
        // For 4 x 4 the right length is 64 bytes; 63, 68 and 0 are refused. The vector brings its
        // own length to check, which a bare pointer cannot.
        EXPECT_FALSE(image.initWithRawData(std::vector<uint8_t>(bytes, 7), 4, 4)) << bytes;
        EXPECT_TRUE(image.isEmpty());
    }
    // A copy is moved in, because pixels is still needed for the comparison. The last argument
    // states that the colours are already multiplied; it sets the flag and leaves the bytes
    // unchanged.
    std::vector<uint8_t> handed = pixels;
    ASSERT_TRUE(image.initWithRawData(std::move(handed), 4, 4, true));
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLength()),
              pixels);

    ASSERT_TRUE(image.initWithRawData(pixels.data(), 4, 4));
    log.clear();
    // The extension is not a supported one, and in the next call the folder does not exist.
    // Together they log two lines, and the empty folder shows that neither left a file behind.
    EXPECT_FALSE(image.saveToFile(m_folder.path() + "picture.gif"));
    EXPECT_FALSE(image.saveToFile(m_folder.path() + "missing/picture.png"));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(m_folder.entries().empty());
}

TEST_F(ImageTest, CreateHandsTheImageToTheAutoreleasePool) {
    // Opened before create so that this pool is the one that receives the image. The pool then
    // looks after its release, and the test must not release it as well.
    AutoreleasePool pool;
    Image* image = Image::create();
    EXPECT_TRUE(pool.contains(image));
    EXPECT_TRUE(image->isEmpty());
}

}  // namespace
}  // namespace engine
