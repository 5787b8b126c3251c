/*
 * Checks how GLView fits a design size into a frame of another shape without borders: both axes
 * get the larger of the two ratios, so the design covers the frame and what sticks out is cut
 * evenly on two sides. Each row sets up a fresh view and compares its scale, its visible area and
 * the world points of two opposite frame corners.
 */
#include <gtest/gtest.h>

#include "engine/director/GLView.h"

namespace engine {
namespace {

// Expected values worked out by hand from the no-border rule, not from the code.
struct FitCase {
    Size frame;
    Size design;
    float scale;
    Size visibleSize;
    Vec2 visibleOrigin;
    Vec2 topLeftWorld;      // world point of frame pixel (0, 0)
    Vec2 bottomRightWorld;  // world point of frame pixel (w, h)
};

// For a 1080x1920 frame and a 768x1024 design the ratios are 1.40625 and 1.875, and the larger one
// wins. The visible width is then 1080 / 1.875 = 576, and half of the missing 192 puts the origin
// at x = 96.
const FitCase kFitCases[] = {
    {{768, 1024}, {768, 1024}, 1.0f, {768, 1024}, {0, 0}, {0, 1024}, {768, 0}},
    {{1536, 2048}, {768, 1024}, 2.0f, {768, 1024}, {0, 0}, {0, 1024}, {768, 0}},
    // Taller than 3:4: the sides are cut.
    {{1080, 1920}, {768, 1024}, 1.875f, {576, 1024}, {96, 0}, {96, 1024}, {672, 0}},
    {{1080, 1920},
     {1024, 1365.3334f},
     1.40625f,
     {768, 1365.3334f},
     {128, 0},
     {128, 1365.3334f},
     {896, 0}},
    {{1440, 2960},
     {768, 1024},
     2.890625f,
     {498.1622f, 1024},
     {134.9189f, 0},
     {134.9189f, 1024},
     {633.0811f, 0}},
    {{1440, 2960},
     {1184, 1578.6666f},
     1.875f,
     {768, 1578.6666f},
     {208, 0},
     {208, 1578.6666f},
     {976, 0}},
    // Wider than 3:4: top and bottom are cut.
    {{1200, 1200}, {768, 1024}, 1.5625f, {768, 768}, {0, 128}, {0, 896}, {768, 128}},
    {{1200, 1200},
     {1024, 1365.3334f},
     1.171875f,
     {1024, 1024},
     {0, 170.6667f},
     {0, 1194.6667f},
     {1024, 170.6667f}},
};

TEST(GLViewTest, NoBorderFittingOverATableOfFrames) {
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame.width << "x" << c.frame.height
                                        << " design " << c.design.width << "x" << c.design.height);
        GLView view;
        view.setFrameSize(c.frame.width, c.frame.height);
        view.setDesignResolutionSize(c.design.width, c.design.height);
        EXPECT_NEAR(view.getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(view.getScaleY(), c.scale, 1e-4);
        EXPECT_NEAR(view.getVisibleSize().width, c.visibleSize.width, 1e-2);
        EXPECT_NEAR(view.getVisibleSize().height, c.visibleSize.height, 1e-2);
        EXPECT_NEAR(view.getVisibleOrigin().x, c.visibleOrigin.x, 1e-2);
        EXPECT_NEAR(view.getVisibleOrigin().y, c.visibleOrigin.y, 1e-2);
        // Frame y runs down and world y runs up, so the top left pixel lands at the origin's y
        // plus the visible height: 128 + 768 = 896 for the square frame.
        const Vec2 topLeft = view.convertFramePointToWorld(Vec2(0, 0));
        const Vec2 bottomRight = view.convertFramePointToWorld(Vec2(c.frame.width, c.frame.height));
        EXPECT_NEAR(topLeft.x, c.topLeftWorld.x, 1e-2);
        EXPECT_NEAR(topLeft.y, c.topLeftWorld.y, 1e-2);
        EXPECT_NEAR(bottomRight.x, c.bottomRightWorld.x, 1e-2);
        EXPECT_NEAR(bottomRight.y, c.bottomRightWorld.y, 1e-2);
    }
}

}  // namespace
}  // namespace engine
