/*
 * Feeds host events (frame steps, pause and resume, context loss, touches) straight into the inbox
 * and checks what comes out as director steps, notifications, application hooks and layer touches.
 * The frame arithmetic is tested first on its own, then again through drawn pixels and touch
 * positions. The notification recorder and the application write into one shared log, so their
 * order relative to each other can be compared as a single list. The recorder is made after the
 * base setup and dropped before the director is reset.
 */
#include "engine/platform/PlatformInbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/director/Application.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/platform/FrameFit.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "engine/platform/HostRecorders.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using platformtest::Log;
using platformtest::NotificationLog;
using platformtest::RecordingApplication;

// The frame takes the full height and three quarters of it as width, unless the surface is
// narrower than that. For 1920 x 1080 the width is 1080 * 3 / 4 = 810 and the left bar is (1920 -
// 810) / 2 = 555. Rounding down would give 1 x 1 a width of 0, so the width has a floor of 1.
TEST(FrameFit, TheFrameIsTheLargestCentredAreaOfThreeByFourOrTaller) {
    struct Case {
        int width, height;
        FrameFit fit;
        FrameArea expected;
    };
    const Case cases[] = {
        {768, 1024, FrameFit::Portrait, {0, 0, 768, 1024}},     // exactly 3:4
        {1080, 1920, FrameFit::Portrait, {0, 0, 1080, 1920}},   // taller: the whole surface
        {1200, 1200, FrameFit::Portrait, {150, 0, 900, 1200}},  // square: bars of 150
        {1920, 1080, FrameFit::Portrait, {555, 0, 810, 1080}},  // landscape
        {1001, 1334, FrameFit::Portrait, {0, 0, 1000, 1334}},   // a hair wide: 1000.5 rounds down
        {1002, 1334, FrameFit::Portrait, {1, 0, 1000, 1334}},   // the odd pixel on the right
        {1, 1, FrameFit::Portrait, {0, 0, 1, 1}},               // a frame of at least a column
        {1200, 1200, FrameFit::WholeSurface, {0, 0, 1200, 1200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitFrame(c.width, c.height, c.fit), c.expected) << c.width << " x " << c.height;
    }
}

// Adds a recording application and a notification recorder to the headless platform. A test may
// replace the platform, so the inbox is fetched through it at each use.
class PlatformInboxTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        notifications.emplace(log);
    }
    void TearDown() override {
        // The recorder goes first, so nothing is written to the log on its behalf while the
        // director and the platform are taken down.
        notifications.reset();
        Director::getInstance()->reset();
        HeadlessTest::TearDown();
    }

    PlatformInbox& inbox() { return platform->getInbox(); }

    // Declared before the two recorders that are constructed with it, so it is built before them
    // and destroyed after them.
    Log log;
    RecordingApplication application{log};
    std::optional<NotificationLog> notifications;
};

TEST_F(PlatformInboxTest, FrameStepsAreClampedAndRestartAfterPausesAndLosses) {
    start(Scene::create());
    Director* director = Director::getInstance();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // Runs just before the step. The lambdas capture nothing, which lets them convert to plain
        // function pointers.
        void (*before)(PlatformInbox&);
        double dt;
        float played;
    };
    auto none = [](PlatformInbox&) {};
    // A step is held between 0 and 0.25 s, and NaN counts as 0. The first step after a pause or a
    // loss ignores its dt: 5.0 plays as 1/60, not as the 0.25 that clamping alone would give.
    const Case cases[] = {
        {"a plain step", none, 0.1, 0.1f},
        {"a stall", none, 3.0, 0.25f},
        {"an endless stall", none, inf, 0.25f},
        {"a clock stepping back", none, -1.0, 0.0f},
        {"no clock at all", none, nan, 0.0f},
        {"after a pause", [](PlatformInbox& in) { in.pause(), in.resume(); }, 5.0, 1 / 60.0f},
        {"after a loss", [](PlatformInbox& in) { in.contextLost(true), in.contextRestored(); }, 5.0,
         1 / 60.0f},
    };
    for (const Case& c : cases) {
        c.before(inbox());
        // Counted for each case because a step of zero length must still run a frame.
        const unsigned int frames = director->getTotalFrames();
        inbox().frame(c.dt);
        EXPECT_EQ(director->getTotalFrames(), frames + 1) << c.what;
        EXPECT_FLOAT_EQ(director->getDeltaTime(), c.played) << c.what;
    }

    // Until the context is restored a frame call is dropped whole, so the total does not move.
    inbox().contextLost(false);
    const unsigned int frames = director->getTotalFrames();
    inbox().frame(0.1);
    EXPECT_EQ(director->getTotalFrames(), frames) << "a frame ran without a context";
    inbox().contextRestored();
}

// The one order of every host: the background notification while the context is current, then
// the hook; on the way back the hook, then the graphics, then the foreground notification.
TEST_F(PlatformInboxTest, LifecycleNotificationsAndHooksComeInOneOrder) {
    struct Case {
        const char* what;
        std::vector<void (*)(PlatformInbox&)> calls;
        Log expected;
    };
    auto pause = [](PlatformInbox& in) { in.pause(); };
    auto resume = [](PlatformInbox& in) { in.resume(); };
    // The flag says whether the context is still current at the time of the call. With true the
    // background notification can still go out; with false it is too late for it.
    auto lostCurrent = [](PlatformInbox& in) { in.contextLost(true); };
    auto lostAfter = [](PlatformInbox& in) { in.contextLost(false); };
    auto restored = [](PlatformInbox& in) { in.contextRestored(); };
    const Log round = {"background notification", "background hook", "foreground hook",
                       "foreground notification"};
    // A pause and a loss may overlap in either order, yet each notification comes once, and the
    // foreground one waits until both are over. A loss alone never calls the hooks, since the
    // application was not paused.
    const Case cases[] = {
        {"pause and resume", {pause, resume}, round},
        {"repeated calls", {pause, pause, resume, resume}, round},
        {"a resume without a pause", {resume}, {}},
        {"the context goes while paused", {pause, lostCurrent, resume, restored}, round},
        {"the context comes back before the resume", {pause, lostAfter, restored, resume}, round},
        {"a loss while running",
         {lostCurrent, restored},
         {"background notification", "foreground notification"}},
        {"a loss learnt afterwards", {lostAfter, restored}, {"foreground notification"}},
        {"a pause after the loss", {lostCurrent, pause, restored, resume}, round},
    };
    // The cases share one inbox, so each has to end running and with a context, or the next would
    // start from the wrong state. The last check in the loop holds them to that.
    for (const Case& c : cases) {
        log.clear();
        for (auto call : c.calls) {
            call(inbox());
        }
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_FALSE(inbox().isPaused() || inbox().isContextLost()) << c.what;
    }
}

// Turns the touches that reach a layer into text, in the layer's own coordinates. Returning true
// from the began handler claims the finger, and so its later moves and end arrive too.
class RecordingLayer : public Layer {
public:
    bool onTouchBegan(Touch* touch) override { return record("began", touch); }
    void onTouchMoved(Touch* touch) override { record("moved", touch); }
    void onTouchEnded(Touch* touch) override { record("ended", touch); }
    Log heard;

private:
    bool record(const char* phase, Touch* touch) {
        char line[64];
        std::snprintf(line, sizeof line, "%s (%g, %g)", phase, touch->getLocation().x,
                      touch->getLocation().y);
        heard.push_back(line);
        return true;
    }
};

// A surface wider than 3:4 shows the whole portrait frame, full height and centred, with bars
// of the clear colour beside it; a finger in a bar is not the game's.
TEST_F(PlatformInboxTest, AWideSurfaceShowsThePortraitFrameBetweenBars) {
    makePlatform(120, 80, FrameFit::Portrait);  // the frame: 60 x 80 at x = 30
    EXPECT_EQ(inbox().getFrameArea(), (FrameArea{30, 0, 60, 80}));
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), Size(60, 80));
    // The design size equals the frame, so one design unit is one pixel and the expected positions
    // need no scaling.
    director->getOpenGLView()->setDesignResolutionSize(60, 80);
    Scene* scene = Scene::create();
    RefPtr<Sprite> white(Sprite::createWithTexture(makeTexture(1, 1, {kWhite}).get()));
    white->setAnchorPoint(Vec2(0, 0));
    white->setScale(60, 80);
    scene->addChild(white.get());
    RefPtr<Sprite> corner(Sprite::createWithTexture(makeTexture(1, 1, {kRed}).get()));
    // Anchored by its top-left, the 4 x 4 square covers design y 76 to 80, which is the top four
    // pixel rows. A frame shifted upwards would lose it.
    corner->setAnchorPoint(Vec2(0, 1));
    corner->setScale(4);
    corner->setPosition(0, 80);  // the design area's top-left corner
    scene->addChild(corner.get());
    RecordingLayer* layer = new RecordingLayer();
    layer->autorelease();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    start(scene);

    // The frame covers columns 30 to 89 (30 + 60 - 1), so both sides of each edge are probed.
    EXPECT_TRUE(colorNear(pixel(29, 40), kBlack));
    EXPECT_TRUE(colorNear(pixel(30, 40), kWhite));
    EXPECT_TRUE(colorNear(pixel(89, 40), kWhite));
    EXPECT_TRUE(colorNear(pixel(90, 40), kBlack));
    EXPECT_TRUE(colorNear(pixel(31, 1), kRed)) << "the top of the design area is off screen";

    // The right edge is exclusive: x = 90 already lies in the bar. Fingers 1 and 2 begin outside
    // the frame and must leave no trace, not even the end of finger 1.
    inbox().touch(TouchPhase::Began, 1, 29.5f, 40);  // in the left bar
    inbox().touch(TouchPhase::Ended, 1, 29.5f, 40);
    inbox().touch(TouchPhase::Began, 2, 90, 40);  // in the right bar
    inbox().touch(TouchPhase::Began, 3, 30, 0);
    inbox().touch(TouchPhase::Moved, 3, 10, 40);  // into the bar: still the same finger
    inbox().touch(TouchPhase::Ended, 3, 89, 80);
    // Surface y runs down and design y runs up, so (30, 0) becomes (30 - 30, 80 - 0) = (0, 80).
    // The move to x = 10 gives -20: a finger that began inside is not clamped to the frame.
    EXPECT_EQ(layer->heard, (Log{"began (0, 80)", "moved (-20, 40)", "ended (59, 0)"}));
}

}  // namespace
}  // namespace engine
