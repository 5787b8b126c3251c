#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/FrameBuffer.h"
#include "support/FailureListener.h"

using namespace engine;
using namespace render_test;

namespace {

enum class Upload { StraightData, PremultipliedData, StraightImage, PremultipliedImage };

struct PremultiplyCase {
    const char* name;
    Upload upload;
    Color4B texel;
    Color4B expected;
};

RefPtr<Texture2D> upload(const PremultiplyCase& c) {
    const std::vector<uint8_t> rgba{c.texel.r, c.texel.g, c.texel.b, c.texel.a};
    RefPtr<Texture2D> texture = makeRef<Texture2D>();
    bool ok = false;
    switch (c.upload) {
        case Upload::StraightData:
        case Upload::PremultipliedData:
            ok = texture->initWithData(rgba.data(), 1, 1, c.upload == Upload::PremultipliedData);
            break;
        case Upload::StraightImage:
        case Upload::PremultipliedImage: {
            Image image;
            image.initWithRawData(rgba.data(), 1, 1, c.upload == Upload::PremultipliedImage);
            ok = texture->initWithImage(&image);
            break;
        }
    }
    return ok ? texture : nullptr;
}

}  // namespace

// Straight alpha is premultiplied once on upload; pixels that say they are premultiplied are
// not multiplied again. Drawn with the default blend into a transparent target, the target then
// holds exactly the premultiplied texel.
TEST(Texture2D, PremultipliesStraightAlphaOnUploadOnlyOnce) {
    REQUIRE_GL();
    const PremultiplyCase cases[] = {
        {"straight data", Upload::StraightData, {255, 0, 0, 128}, {128, 0, 0, 128}},
        {"straight image", Upload::StraightImage, {255, 0, 0, 128}, {128, 0, 0, 128}},
        {"straight image, opaque", Upload::StraightImage, {10, 200, 77, 255}, {10, 200, 77, 255}},
        {"straight data, clear", Upload::StraightData, {255, 255, 255, 0}, {0, 0, 0, 0}},
        {"premultiplied data", Upload::PremultipliedData, {100, 0, 50, 128}, {100, 0, 50, 128}},
        {"premultiplied image", Upload::PremultipliedImage, {128, 0, 0, 128}, {128, 0, 0, 128}},
    };
    auto canvas = FrameBuffer::create(2, 2);
    ASSERT_TRUE(canvas);
    for (const auto& c : cases) {
        RefPtr<Texture2D> texture = upload(c);
        ASSERT_TRUE(texture) << c.name;
        EXPECT_TRUE(texture->hasPremultipliedAlpha()) << c.name;
        canvas->clear(Color4F::TRANSPARENT);
        canvas->begin();
        drawTexture(texture, Rect(0, 0, 2, 2));
        canvas->end();
        RefPtr<Image> image = readBack(*canvas);
        EXPECT_TRUE(colorNear(pixelAt(*image, 1, 1), c.expected)) << c.name;
    }
}

// Guards the rounding of premultiplication: colour times alpha over 255 is rounded to nearest
// (never a tie, 255 being odd), so 3 and 1 at alpha 128 (1.51 and 0.50) become 2 and 1, where
// truncation gives 1 and 0. Drawn into a transparent target the texel comes back exactly.
TEST(Texture2D, PremultiplicationRoundsToNearest) {
    REQUIRE_GL();
    const PremultiplyCase cases[] = {
        {"data", Upload::StraightData, {3, 1, 255, 128}, {2, 1, 128, 128}},
        {"image", Upload::StraightImage, {3, 1, 255, 128}, {2, 1, 128, 128}},
        {"data, alpha 77", Upload::StraightData, {200, 100, 50, 77}, {60, 30, 15, 77}},
    };
    auto canvas = FrameBuffer::create(2, 2);
    ASSERT_TRUE(canvas);
    for (const auto& c : cases) {
        RefPtr<Texture2D> texture = upload(c);
        ASSERT_TRUE(texture) << c.name;
        canvas->clear(Color4F::TRANSPARENT);
        canvas->begin();
        drawTexture(texture, Rect(0, 0, 2, 2));
        canvas->end();
        const Color4B p = pixelAt(*readBack(*canvas), 1, 1);
        EXPECT_TRUE(colorNear(p, c.expected, 0)) << c.name;
    }
    // The CPU side premultiplies the same way.
    Image image;
    const std::vector<uint8_t> rgba{3, 1, 255, 128};
    ASSERT_TRUE(image.initWithRawData(rgba.data(), 1, 1, false));
    image.premultiplyAlpha();
    EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + 4),
              (std::vector<uint8_t>{2, 1, 128, 128}));
}

TEST(Texture2D, RejectsMissingPixelsAndEmptySizes) {
    testsupport::ExpectedErrors expectedErrors(
        {"initWithData: no pixels", "cannot make a texture", "initWithImage: the image is empty"});
    REQUIRE_GL();
    ScopedLogCapture log;
    const uint8_t texel[4] = {1, 2, 3, 4};
    Texture2D texture;
    EXPECT_FALSE(texture.initWithData(nullptr, 1, 1, false));
    EXPECT_FALSE(texture.initWithData(texel, 0, 1, false));
    EXPECT_FALSE(texture.initWithSize(5, 0));
    Image empty;
    EXPECT_FALSE(texture.initWithImage(&empty));
    EXPECT_FALSE(texture.initWithImage(nullptr));
    EXPECT_EQ(texture.getName(), 0u);
    EXPECT_EQ(log.lines().size(), 5u);
}

// Filtering decides what a magnified texture looks like between texel centres.
TEST(Texture2D, AliasAndAntiAliasFiltering) {
    REQUIRE_GL();
    RefPtr<Texture2D> texture = makeTexture({0, 0, 0, 255, 255, 255, 255, 255}, 2, 1);
    auto canvas = FrameBuffer::create(8, 1);
    ASSERT_TRUE(texture && canvas);
    auto drawAndRead = [&] {
        canvas->begin();
        drawTexture(texture, Rect(0, 0, 8, 1), BlendFunc::DISABLE);
        canvas->end();
        return readBack(*canvas);
    };
    texture->setAliasTexParameters();
    RefPtr<Image> nearest = drawAndRead();
    EXPECT_TRUE(colorNear(pixelAt(*nearest, 3, 0), Color4B::BLACK));
    EXPECT_TRUE(colorNear(pixelAt(*nearest, 4, 0), Color4B::WHITE));
    texture->setAntiAliasTexParameters();
    RefPtr<Image> linear = drawAndRead();
    // Pixel 3's centre lies 3/8 of the way from the black texel's centre to the white one's.
    const uint8_t expected = static_cast<uint8_t>(255 * (0.5f - 1.0f / 8.0f) + 0.5f);
    EXPECT_TRUE(colorNear(pixelAt(*linear, 3, 0), {expected, expected, expected, 255}, 2));
}
