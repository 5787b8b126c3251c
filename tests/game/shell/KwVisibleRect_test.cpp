/*
 * Checks how a 768 x 1024 design area is fitted to frames of other shapes, and where fixed design
 * positions end up there. setupVisibleRect sets static state that the getters, setPosition and
 * positionFor then work from, so each test calls it first. Two tests take frames and expected
 * numbers from one table; the last follows a single button on a phone frame.
 */
#include <gtest/gtest.h>

#include "Classes/Base/KwVisibleRect.h"
#include "engine/scene/Node.h"

namespace {

// One frame and the fit expected for it. scale is the larger aspect over the smaller: 1080 x 1920
// gives 1.7778 / 1.3333 = 1.3333, and the square gives 1.3333 / 1. realDesign is the design size
// times scale, and offset is half the growth, (1024 - 768) / 2 = 128 across.
struct FittingCase {
    const char* name;
    engine::Size frame;
    float scale;
    engine::Size realDesign;
    engine::Vec2 offset;
};

// Expected values worked out by hand from the frames' aspects; a float computed in double
// and rounded late, or a scale taken as frame / design instead of aspect / aspect, misses them.
const FittingCase kCases[] = {
    {"tablet_768x1024", {768, 1024}, 1.0f, {768, 1024}, {0, 0}},
    {"retina_1536x2048", {1536, 2048}, 1.0f, {768, 1024}, {0, 0}},
    {"phone_1080x1920", {1080, 1920}, 1.3333334f, {1024, 1365.3334f}, {128, 170.66667f}},
    {"phone_720x1280", {720, 1280}, 1.3333334f, {1024, 1365.3334f}, {128, 170.66667f}},
    {"tall_1440x2960", {1440, 2960}, 1.5416666f, {1184, 1578.6666f}, {208, 277.33334f}},
    {"square_1200x1200", {1200, 1200}, 1.3333334f, {1024, 1365.3334f}, {128, 170.66667f}},
};

class ScreenFitting : public ::testing::TestWithParam<FittingCase> {};

TEST_P(ScreenFitting, ScaleRealDesignSizeAndOffset) {
    const FittingCase& c = GetParam();
    KwVisibleRect::setupVisibleRect(c.frame, engine::Size(768, 1024));
    EXPECT_FLOAT_EQ(KwVisibleRect::getRealDesignScale(), c.scale);
    EXPECT_FLOAT_EQ(KwVisibleRect::getRealDesignSize().width, c.realDesign.width);
    EXPECT_FLOAT_EQ(KwVisibleRect::getRealDesignSize().height, c.realDesign.height);
    EXPECT_FLOAT_EQ(KwVisibleRect::getDesignOffset().x, c.offset.x);
    EXPECT_FLOAT_EQ(KwVisibleRect::getDesignOffset().y, c.offset.y);
    EXPECT_EQ(KwVisibleRect::getDesignSize(), engine::Size(768, 1024));
    EXPECT_EQ(KwVisibleRect::getFrameSize(), c.frame);
}

TEST_P(ScreenFitting, PinnedPositionsKeepTheirEdgeDistance) {
    const FittingCase& c = GetParam();
    KwVisibleRect::setupVisibleRect(c.frame, engine::Size(768, 1024));
    const engine::Vec2 p(63, 972);
    struct Flags {
        bool top, bottom, left;
        engine::Vec2 expected;
    };
    // With no flag a point moves by the offset. A top pin adds the vertical offset twice, which
    // keeps the distance to the upper edge; bottom and left pins leave their coordinate as
    // designed.
    const Flags flags[] = {
        {false, false, false, {c.offset.x + 63, c.offset.y + 972}},
        {true, false, false, {c.offset.x + 63, c.offset.y * 2 + 972}},
        {false, true, false, {c.offset.x + 63, 972}},
        {true, true, false, {c.offset.x + 63, c.offset.y * 2 + 972}},  // top wins
        {false, false, true, {63, c.offset.y + 972}},
    };
    engine::RefPtr<engine::Node> node = engine::Node::create();
    for (const Flags& f : flags) {
        KwVisibleRect::setPosition(node.get(), p, f.top, f.bottom, f.left);
        EXPECT_FLOAT_EQ(node->getPositionX(), f.expected.x)
            << "top " << f.top << " bottom " << f.bottom << " left " << f.left;
        EXPECT_FLOAT_EQ(node->getPositionY(), f.expected.y)
            << "top " << f.top << " bottom " << f.bottom << " left " << f.left;
    }
}

// name becomes the test's suffix, so it must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Frames, ScreenFitting, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenFittingPhone, MusicButtonSitsFiftyTwoPointsBelowTheTopEdge) {
    KwVisibleRect::setupVisibleRect(engine::Size(1080, 1920), engine::Size(768, 1024));
    // 128 + 63 = 191 across and 2 * 170.67 + 972 = 1313.33 up, which is 52 below 1365.33, just as
    // 972 is 52 below 1024.
    const engine::Vec2 top = KwVisibleRect::positionFor({63, 972}, true, false, false);
    EXPECT_FLOAT_EQ(top.x, 191.0f);
    EXPECT_NEAR(top.y, 1313.33f, 0.01f);
    EXPECT_NEAR(KwVisibleRect::getRealDesignSize().height - top.y, 52.0f, 0.01f);
    const engine::Vec2 none = KwVisibleRect::positionFor({63, 972}, false, false, false);
    EXPECT_NEAR(none.y, 1142.67f, 0.01f);
}

}  // namespace
