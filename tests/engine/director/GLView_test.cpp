#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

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
        const Vec2 topLeft = view.convertFramePointToWorld(Vec2(0, 0));
        const Vec2 bottomRight = view.convertFramePointToWorld(Vec2(c.frame.width, c.frame.height));
        EXPECT_NEAR(topLeft.x, c.topLeftWorld.x, 1e-2);
        EXPECT_NEAR(topLeft.y, c.topLeftWorld.y, 1e-2);
        EXPECT_NEAR(bottomRight.x, c.bottomRightWorld.x, 1e-2);
        EXPECT_NEAR(bottomRight.y, c.bottomRightWorld.y, 1e-2);
    }
}

class RecordingDelegate : public TouchDelegate {
public:
    bool onTouchBegan(Touch* touch, Event*) override {
        began.push_back(touch->getLocation());
        inView.push_back(touch->getLocationInView());
        return true;
    }
    void onTouchMoved(Touch* touch, Event*) override { moved.push_back(touch->getLocation()); }
    void onTouchEnded(Touch* touch, Event*) override { ended.push_back(touch->getLocation()); }
    std::vector<Vec2> began, inView, moved, ended;
};

TEST(GLViewTest, TouchesReachTheDispatcherInWorldPointsAndUnknownIdsAreIgnored) {
    Director* director = Director::getInstance();
    GLView view;
    view.setFrameSize(1080, 1920);
    view.setDesignResolutionSize(1024, 1365.3334f);
    RecordingDelegate delegate;
    director->getTouchDispatcher()->addTargetedDelegate(&delegate, 0, true);

    const int id = 3;
    float x = 540, y = 0;
    view.handleTouchesBegin(1, &id, &x, &y);
    view.handleTouchesBegin(1, &id, &x, &y);  // already down: ignored
    x = 0, y = 1920;
    view.handleTouchesMove(1, &id, &x, &y);
    view.handleTouchesEnd(1, &id, &x, &y);
    view.handleTouchesEnd(1, &id, &x, &y);  // no longer down: ignored
    const int other = 9;
    view.handleTouchesMove(1, &other, &x, &y);

    ASSERT_EQ(delegate.began.size(), 1u);
    EXPECT_NEAR(delegate.began[0].x, 512, 1e-2);
    EXPECT_NEAR(delegate.began[0].y, 1365.3334f, 1e-2);
    EXPECT_EQ(delegate.inView[0], Vec2(540, 0));
    ASSERT_EQ(delegate.moved.size(), 1u);
    EXPECT_NEAR(delegate.moved[0].x, 128, 1e-2);
    EXPECT_NEAR(delegate.moved[0].y, 0, 1e-2);
    EXPECT_EQ(delegate.ended.size(), 1u);
    director->getTouchDispatcher()->removeDelegate(&delegate);
}

}  // namespace
}  // namespace engine
