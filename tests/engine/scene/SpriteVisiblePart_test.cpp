/*
 * Renders sprites with transparent borders twice, once with culling on and once with it off, and
 * requires frames that match byte for byte. The fixture starts a scene over a ramp, the tests add
 * one sprite at a time, and frameWithCulling returns the pixels and, when asked, the batches
 * behind them. The batches tell whether the sprite was scissored, drawn whole or skipped, which
 * equal pixels cannot show. A frame taken before any sprite is added tells a sprite that shows
 * from one that leaves the background untouched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/io/Image.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "engine/render/QuadRenderer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// A sprite draws only where its picture's visible part lands (a scissor box), and the frame
// must come out exactly as when the whole quad is drawn: with the engine's culling off the
// sprite draws the whole quad, which is the reference here.
class SpriteVisiblePartTest : public HeadlessTest {
protected:
    static constexpr int kFrame = 96;

    // Builds its own 96 x 96 platform instead of calling the base SetUp, so kFrame also sets the
    // size of the ramp and of the compared frames.
    void SetUp() override {
        makePlatform(kFrame, kFrame);
        scene = Scene::create();
        start(scene.get());
        // Something other than one colour underneath, so that a blend of a wrongly sampled
        // border texel would show.
        addRampBackground(scene.get(), kFrame);
    }

    // 20 x 14 texels, soft colours and alpha (premultiplied) in x 3..8, y 5..10, transparent
    // black around them: borders of 3 left, 11 right, 5 top and 3 bottom.
    static RefPtr<Texture2D> bordered() {
        std::vector<Color4B> texels(20 * 14, Color4B{0, 0, 0, 0});
        for (int y = 5; y < 11; ++y) {
            for (int x = 3; x < 9; ++x) {
                // Alpha runs from 60 at texel (3, 5) to 60 + 150 + 25 = 235 at (8, 10), so it fits
                // a byte. The colours a, a / 2 and a / 3 never exceed it, as premultiplied colour
                // requires.
                const uint8_t a = uint8_t(60 + 30 * (x - 3) + 5 * (y - 5));
                texels[size_t(y) * 20 + size_t(x)] = Color4B{a, uint8_t(a / 2), uint8_t(a / 3), a};
            }
        }
        return linear(makeTexture(20, 14, texels));
    }

    // Linear filtering mixes neighbouring texels, so a magnified edge spreads into the transparent
    // texel next to it. A box cut tight around the coloured texels would lose that fringe.
    static RefPtr<Texture2D> linear(RefPtr<Texture2D> texture) {
        texture->setAntiAliasTexParameters();
        return texture;
    }

    // Counts RGBA pixels with at least one differing byte, up to the end of the shorter buffer.
    // Two empty frames therefore count as equal, and callers must check for that themselves.
    static int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int count = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
            count += std::memcmp(&a[i], &b[i], 4) != 0;
        }
        return count;
    }

    RefPtr<Scene> scene;
};

// Scissored and Whole both need a batch with the sprite's texture, with and without a scissor box;
// Nothing means that no such batch was made.
enum class Expect { Scissored, Whole, Nothing };

struct PlacementCase {
    const char* name;
    float scaleX, scaleY, rotation;
    bool flipX, flipY;
    Rect rect;  // Rect::ZERO: the whole picture
    Expect expect;
};

TEST_F(SpriteVisiblePartTest, DrawsTheSamePixelsAsTheWholeQuadWhereverItLands) {
    // The last two rectangles follow from the visible rectangle, x 2..9 and y 4..11. Rect(4, 6, 4,
    // 4) covers x 4..7 and y 6..9, wholly inside, so there is nothing to cut; Rect(11, 0, 9, 14)
    // starts at x 11, past its right edge, so nothing is drawn.
    const PlacementCase cases[] = {
        {"one texel per pixel", 1, 1, 0, false, false, Rect::ZERO, Expect::Scissored},
        {"magnified off the pixel grid", 2.7f, 2.7f, 0, false, false, Rect::ZERO,
         Expect::Scissored},
        {"magnified six times", 6.3f, 6.3f, 0, false, false, Rect::ZERO, Expect::Scissored},
        {"minified", 0.6f, 0.45f, 0, false, false, Rect::ZERO, Expect::Scissored},
        {"rotated", 2.2f, 2.2f, 33, false, false, Rect::ZERO, Expect::Scissored},
        {"flipped across", 5.5f, 5.5f, 0, true, false, Rect::ZERO, Expect::Scissored},
        {"flipped upside down", 5.5f, 5.5f, 0, false, true, Rect::ZERO, Expect::Scissored},
        {"flipped both ways, rotated", 4.5f, 4.5f, -70, true, true, Rect::ZERO, Expect::Scissored},
        {"mirrored by a negative scale", -2.3f, 1.9f, 0, false, false, Rect::ZERO,
         Expect::Scissored},
        // Sub-rectangles sample texels beyond their edges too.
        {"a rectangle cutting the visible part", 2.5f, 2.5f, 0, true, false, Rect(5, 2, 12, 7),
         Expect::Scissored},
        {"a rectangle inside the visible part", 3, 3, 0, false, false, Rect(4, 6, 4, 4),
         Expect::Whole},
        {"a rectangle in the border", 3, 3, 0, false, false, Rect(11, 0, 9, 14), Expect::Nothing},
    };
    RefPtr<Texture2D> texture = bordered();
    // The coloured texels x 3..8, y 5..10 grown by one texel on each side for filtering: x 2..9, y
    // 4..11, hence 8 x 8 from (2, 4).
    EXPECT_EQ(texture->getVisibleRect(), Rect(2, 4, 8, 8));
    const std::vector<uint8_t> empty = frameWithCulling(true);
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = c.rect.size.width > 0 ? Sprite::createWithTexture(texture.get(), c.rect)
                                               : Sprite::createWithTexture(texture.get());
        // The fractional position keeps quad edges off pixel boundaries, even at scale 1, so
        // rounding of the scissor box is tested too.
        sprite->setPosition(47.3f, 45.8f);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene->addChild(sprite);
        // Sizes stay those of the whole picture (or rectangle).
        const Size size = c.rect.size.width > 0 ? c.rect.size : Size(20, 14);
        EXPECT_EQ(sprite->getContentSize(), size);

        std::vector<CapturedBatch> batches;
        const std::vector<uint8_t> trimmed = frameWithCulling(true, &batches);
        const std::vector<uint8_t> whole = frameWithCulling(false);
        // Without this, two empty captures would pass the comparison below.
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(differingPixels(trimmed, whole), 0);
        const CapturedBatch* drawn = nullptr;
        // The background's batches may be in the list as well, so the sprite's is picked out by
        // texture name; drawn stays null if there is none.
        for (const CapturedBatch& batch : batches) {
            drawn = batch.texture == texture->getName() ? &batch : drawn;
        }
        switch (c.expect) {
            case Expect::Scissored:
                ASSERT_NE(drawn, nullptr);
                EXPECT_TRUE(drawn->scissored);
                // Smaller than the whole quad's box (frame pixels are world points here).
                EXPECT_LT(
                    float(drawn->scissor[2] * drawn->scissor[3]),
                    sprite->getBoundingBox().size.width * sprite->getBoundingBox().size.height);
                EXPECT_GT(differingPixels(whole, empty), 5);  // it does show
                break;
            case Expect::Whole:
                ASSERT_NE(drawn, nullptr);
                EXPECT_FALSE(drawn->scissored);
                break;
            case Expect::Nothing:
                EXPECT_EQ(drawn, nullptr);
                // Even the whole quad leaves the background as it was, which is what makes
                // skipping it correct.
                EXPECT_EQ(differingPixels(whole, empty), 0);
                break;
        }
        // All cases share one texture, so a sprite left behind would add a batch of the same name
        // to the next case.
        sprite->removeFromParent();
    }
}

TEST_F(SpriteVisiblePartTest, PicturesWithNothingToTrimOrNothingToShow) {
    const struct {
        const char* name;
        RefPtr<Texture2D> texture;
        Rect visible;
        Expect expect;
    } cases[] = {
        {"fully transparent", linear(makeTexture(6, 4, std::vector<Color4B>(24, {0, 0, 0, 0}))),
         Rect::ZERO, Expect::Nothing},
        {"no transparent border",
         linear(makeTexture(6, 4, std::vector<Color4B>(24, {90, 40, 10, 128}))), Rect(0, 0, 6, 4),
         Expect::Whole},
    };
    const std::vector<uint8_t> empty = frameWithCulling(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.texture->getVisibleRect(), c.visible);
        Sprite* sprite = Sprite::createWithTexture(c.texture.get());
        sprite->setPosition(40, 40);
        sprite->setScale(3.5f);
        scene->addChild(sprite);
        EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
        EXPECT_EQ(sprite->getBoundingBox().size, Size(21, 14));
        std::vector<CapturedBatch> batches;
        const std::vector<uint8_t> trimmed = frameWithCulling(true, &batches);
        EXPECT_EQ(differingPixels(trimmed, frameWithCulling(false)), 0);
        bool drawn = false;
        for (const CapturedBatch& batch : batches) {
            if (batch.texture == c.texture->getName()) {
                drawn = true;
                // Holds for both pictures: the transparent one has no batch to check, and the one
                // without a border has a visible rectangle equal to its full 6 x 4.
                EXPECT_FALSE(batch.scissored);
            }
        }
        EXPECT_EQ(drawn, c.expect == Expect::Whole);
        EXPECT_EQ(differingPixels(trimmed, empty) > 0, c.expect == Expect::Whole);
        sprite->removeFromParent();
    }
}

}  // namespace
}  // namespace engine
