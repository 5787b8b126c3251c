#include "engine/platform/android/AndroidPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/io/Image.h"
#include "engine/platform/HostRecorders.h"
#include "engine/platform/headless/HeadlessGLContext.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/QuadRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using platformtest::Log;
using platformtest::NotificationLog;
using platformtest::RecordingApplication;
using platformtest::RecordingLayer;

class RecordingKeys : public KeypadDelegate {
public:
    void keyBackClicked() override { heard.push_back("back"); }
    void keyMenuClicked() override { heard.push_back("menu"); }
    Log heard;
};

// What the phone host has: a GL context without a screen of its own that the engine draws
// into (the surface is the host's), one platform, one application. The surface is 64 x 96 with
// a design resolution of the same size, so a surface pixel (x, y) is the world point (x, 96 - y).
class AndroidPlatformTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 96;

    void SetUp() override {
        context = HeadlessGLContext::create();
        ASSERT_TRUE(context);
        platform = std::make_unique<AndroidPlatform>();
        Director* director = Director::getInstance();
        director->setScreenDrawingEnabled(false);
        director->startAnimation();
        application = std::make_unique<RecordingApplication>(log);
    }

    void surfaceCreated() {
        platform->onSurfaceCreated(kWidth, kHeight);
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(kWidth, kHeight);
    }

    // A scene of one colour, run with screen drawing on into a frame buffer of the surface's
    // size (the phone's surface stands in here); nullptr when that buffer cannot be made.
    LayerColor* runColourOnScreen() {
        screen = FrameBuffer::create(kWidth, kHeight);
        if (!screen) {
            return nullptr;
        }
        Director* director = Director::getInstance();
        director->setScreenFramebuffer(screen->getName());
        director->setScreenDrawingEnabled(true);
        Scene* scene = Scene::create();
        LayerColor* backdrop = LayerColor::create({0, 128, 0, 255});
        scene->addChild(backdrop);
        director->runWithScene(scene);
        return backdrop;
    }

    void TearDown() override {
        Director* director = Director::getInstance();
        director->setScreenFramebuffer(0);
        director->reset();
        director->mainLoop(0.0f);
        director->setScreenDrawingEnabled(true);
        application.reset();
        platform.reset();
        QuadRenderer::getInstance().invalidateStateCache();
        screen.reset();
        context.reset();
    }

    AutoreleasePool pool;
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<AndroidPlatform> platform;
    std::unique_ptr<FrameBuffer> screen;
    Log log;
    std::unique_ptr<RecordingApplication> application;
};

TEST_F(AndroidPlatformTest, FramesStepByTheTimeBetweenCallsClamped) {
    Director* director = Director::getInstance();
    const unsigned int before = director->getTotalFrames();
    platform->onDrawFrame(5.0);
    EXPECT_EQ(director->getTotalFrames(), before) << "no frame before the first surface";

    surfaceCreated();
    struct Case {
        double now;
        float dt;
        const char* what;
    };
    const Case cases[] = {
        {100.0, 1.0f / 60.0f, "the first frame"},
        {100.05, 0.05f, "the time since the last frame"},
        {100.06, 0.01f, "a short frame"},
        {103.0, 0.25f, "a stall is clamped"},
        {102.0, 0.0f, "a clock stepping back runs nothing backwards"},
        {102.02, 0.02f, "steps go on from the last call"},
    };
    for (const Case& c : cases) {
        platform->onDrawFrame(c.now);
        EXPECT_NEAR(director->getDeltaTime(), c.dt, 1e-5f) << c.what;
    }
    EXPECT_EQ(director->getTotalFrames(), before + 6);

    platform->onPause();
    platform->onResume();
    platform->onDrawFrame(400.0);
    EXPECT_NEAR(director->getDeltaTime(), 1.0f / 60.0f, 1e-5f)
        << "the time spent paused is not played";
}

TEST_F(AndroidPlatformTest, TouchesReachALayerInWorldCoordinates) {
    surfaceCreated();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    RefPtr<RecordingLayer> layer = makeRef<RecordingLayer>(log, true);
    layer->setTouchEnabled(true);
    scene->addChild(layer.get());
    director->runWithScene(scene);
    platform->onDrawFrame(1.0);

    const int ids[] = {3, 7};
    const float xs[] = {10, 50};
    const float ys[] = {20, 90};
    platform->onTouches(TouchPhase::Began, 2, ids, xs, ys);
    const float movedXs[] = {12, 48};
    const float movedYs[] = {30, 80};
    platform->onTouches(TouchPhase::Moved, 2, ids, movedXs, movedYs);
    platform->onTouches(TouchPhase::Ended, 1, &ids[0], &movedXs[0], &movedYs[0]);
    platform->onTouches(TouchPhase::Cancelled, 1, &ids[1], &movedXs[1], &movedYs[1]);
    // Both are up: a move for them is ignored.
    platform->onTouches(TouchPhase::Moved, 2, ids, xs, ys);

    EXPECT_EQ(log, (Log{"began 3 (10, 76)", "began 7 (50, 6)", "moved 3 (12, 66)",
                        "moved 7 (48, 16)", "ended 3 (12, 66)", "cancelled 7 (48, 16)"}));
}

TEST_F(AndroidPlatformTest, BackAndMenuKeysAreHandledOthersAreNot) {
    RecordingKeys keys;
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    keypad->addDelegate(&keys);
    struct Case {
        int keyCode;
        bool handled;
    };
    // Back, menu, volume up, home (the system's), an unknown code.
    const Case cases[] = {{4, true}, {82, true}, {24, false}, {3, false}, {-1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform->onKeyDown(c.keyCode), c.handled) << "key " << c.keyCode;
    }
    keypad->removeDelegate(&keys);
    EXPECT_EQ(keys.heard, (Log{"back", "menu"}));
}

// The phone learns whether its context lived only after the resume: the foreground
// notification waits for a new surface (after the graphics are loaded into it) or for the next
// frame (the context lived), and always follows the foreground hook.
TEST_F(AndroidPlatformTest, ResumeTellsTheCanvasesOnceTheContextIsKnown) {
    struct Case {
        const char* what;
        bool newSurface;
        bool surfaceBeforeResume;
    };
    const Case cases[] = {
        {"a new surface after the resume", true, false},
        {"a new surface while still paused", true, true},
        {"the context lived: the next frame", false, false},
    };
    surfaceCreated();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        NotificationLog notifications(log);
        platform->onDrawFrame(1.0);
        platform->onPause();
        if (c.surfaceBeforeResume) {
            surfaceCreated();
        }
        platform->onResume();
        log.push_back("resumed");
        if (c.newSurface && !c.surfaceBeforeResume) {
            surfaceCreated();
        }
        platform->onDrawFrame(2.0);
        platform->onDrawFrame(2.1);
        EXPECT_EQ(log, (Log{"background notification", "background hook", "foreground hook",
                            c.surfaceBeforeResume ? "foreground notification" : "resumed",
                            c.surfaceBeforeResume ? "resumed" : "foreground notification"}));
    }
}

TEST_F(AndroidPlatformTest, RenderTextureKeepsItsPixelsAcrossPauseAndANewContext) {
    surfaceCreated();
    RefPtr<RenderTexture> canvas(RenderTexture::create(8, 8));
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(0, 0, 1, 1);
    canvas->end();
    platform->onDrawFrame(1.0);

    platform->onPause();
    context.reset();
    context = HeadlessGLContext::create();
    ASSERT_TRUE(context);
    platform->onResume();
    surfaceCreated();
    platform->onDrawFrame(9.0);

    RefPtr<Image> image = canvas->readImage();
    ASSERT_TRUE(image && image->getData());
    ASSERT_EQ(image->getDataLength(), 8u * 8u * 4u);
    for (size_t i : {size_t{0}, size_t{8 * 4 * 4 + 4 * 4}, size_t{63 * 4}}) {
        const uint8_t* texel = image->getData() + i;
        EXPECT_EQ((std::vector<int>{texel[0], texel[1], texel[2], texel[3]}),
                  (std::vector<int>{0, 0, 255, 255}))
            << "texel at byte " << i;
    }
}

// The phone renders only frames that can differ (render-when-dirty) and steps the clock in
// between without drawing: a screen at rest asks for no frame, a timer is drawn when it fires
// at its exact time, with every step carrying the whole time that passed, and a pause stops
// everything.
TEST_F(AndroidPlatformTest, OnlyFramesThatCanDifferAreRenderedAndIdleStepsKeepTheTime) {
    surfaceCreated();
    Director* director = Director::getInstance();
    LayerColor* backdrop = runColourOnScreen();
    ASSERT_TRUE(backdrop);

    // The host: acts on each answer as FramePacer does, on a clock in seconds, and notes
    // "render" (with whether anything was drawn), "idle" (likewise) or "wait".
    double now = 50.0;
    double gameTime = 0.0;  // the sum of the steps
    std::vector<std::string> moves;
    auto note = [&](const char* kind) {
        gameTime += director->getDeltaTime();
        moves.push_back(std::string(kind) + (director->didDrawLastFrame() ? " drawn" : ""));
    };
    auto host = [&](long long answer, int turns) {
        for (int i = 0; i < turns && answer != AndroidPlatform::kWaitForInput; ++i) {
            if (answer == AndroidPlatform::kRenderNow) {
                now += 1.0 / 60.0;
                answer = platform->onDrawFrame(now);
                note("render");
            } else {
                EXPECT_GE(answer, 1);
                EXPECT_LE(answer, 200);
                now += static_cast<double>(answer) / 1000.0;
                const unsigned int frames = director->getTotalFrames();
                answer = platform->onIdle(now);
                if (director->getTotalFrames() != frames) {
                    note("idle");
                }
            }
        }
        if (answer == AndroidPlatform::kWaitForInput) {
            moves.push_back("wait");
        }
        return answer;
    };

    platform->onDrawFrame(now);
    note("render");
    host(platform->nextFrameWait(), 10);
    EXPECT_EQ(moves, (std::vector<std::string>{"render drawn", "wait"})) << "a screen at rest";
    moves.clear();

    // A timer that changes nothing that shows: idle steps up to it and through it, no render.
    int counted = 0;
    backdrop->scheduleOnce([&](float) { ++counted; }, 0.5f, "count");
    host(platform->nextFrameWait(), 20);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(moves, (std::vector<std::string>{"idle", "idle", "idle", "wait"}));
    moves.clear();

    // A timer half a second on that changes the screen: idle steps up to it and through it,
    // then the frame that draws it.
    double firedStepStart = -1.0;  // game time since the timer was set
    double firedStepEnd = -1.0;
    const double start = gameTime;
    const double wallStart = now;
    backdrop->scheduleOnce(
        [&](float) {
            firedStepStart = gameTime - start;
            firedStepEnd = firedStepStart + director->getDeltaTime();
            backdrop->setColor({200, 0, 0});
        },
        0.5f, "t");
    host(platform->nextFrameWait(), 20);
    EXPECT_EQ(moves, (std::vector<std::string>{"idle", "idle", "idle", "render drawn", "wait"}));
    // Fired by the step that reached its time, drawn within a frame of it.
    EXPECT_LT(firedStepStart, 0.5);
    EXPECT_GE(firedStepEnd, 0.5 - 1e-4);
    EXPECT_LE(firedStepEnd, 0.5 + 1.0 / 60.0 + 1e-3);
    EXPECT_NEAR(gameTime - start, now - wallStart, 1e-6) << "the steps carried all the time";
    moves.clear();

    // An action of three frames: each of its frames is rendered, then nothing.
    backdrop->runAction(MoveBy::create(3.0f / 60.0f, Vec2(1, 0)));
    host(platform->nextFrameWait(), 10);
    EXPECT_EQ(moves,
              (std::vector<std::string>{"render drawn", "render drawn", "render drawn", "wait"}));
    moves.clear();

    // A touch asks for a frame.
    const int id = 1;
    const float x = 5, y = 5;
    platform->onTouches(TouchPhase::Began, 1, &id, &x, &y);
    EXPECT_EQ(platform->nextFrameWait(), AndroidPlatform::kRenderNow);
    host(platform->nextFrameWait(), 10);
    platform->onTouches(TouchPhase::Ended, 1, &id, &x, &y);
    moves.clear();

    // Paused, an idle step (one already queued) runs nothing; after the resume only a rendered
    // frame shows whether the context lived.
    backdrop->scheduleOnce([](float) {}, 1.0f, "later");
    platform->onPause();
    const unsigned int frames = director->getTotalFrames();
    EXPECT_EQ(platform->onIdle(now + 0.1), AndroidPlatform::kWaitForInput);
    EXPECT_EQ(platform->nextFrameWait(), AndroidPlatform::kWaitForInput);
    platform->onResume();
    EXPECT_EQ(platform->onIdle(now + 0.2), AndroidPlatform::kRenderNow);
    EXPECT_EQ(director->getTotalFrames(), frames);
    now += 0.3;
    EXPECT_GT(platform->onDrawFrame(now), 0) << "the timer still to come";
    EXPECT_TRUE(director->didDrawLastFrame());
}

// Off-screen work that asks for a step of its own between steps (the photo's canvas) is done in
// an idle step, which draws no screen, and the frame rendered after it draws; the work never
// shares a step with the screen. Paused, nothing runs; after a resume the render that shows
// the context lived comes first and does the work too.
TEST_F(AndroidPlatformTest, OffScreenWorkGetsAnIdleStepAndTheNextFrameDraws) {
    surfaceCreated();
    Director* director = Director::getInstance();
    LayerColor* backdrop = runColourOnScreen();
    ASSERT_TRUE(backdrop);
    Node* scene = backdrop->getParent();
    RefPtr<RenderTexture> canvas(RenderTexture::create(8, 8));
    ASSERT_TRUE(canvas);

    struct Case {
        const char* what;
        bool pausedBetween;
        bool timerDue;  // a timer falls due before the work's step as well
    };
    const Case cases[] = {
        {"asked for between steps", false, false},
        {"with a timer due", false, true},
        {"paused before its step", true, false},
    };
    double now = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform->onDrawFrame(now);
        ASSERT_EQ(platform->nextFrameWait(), AndroidPlatform::kWaitForInput);
        bool fired = false;
        if (c.timerDue) {
            scene->scheduleOnce([&](float) { fired = true; }, 0.01f, "due");
        }
        std::vector<std::string> ran;
        director->runOnEngineThread([&] {
            canvas->beginWithClear(1, 0, 0, 1);
            canvas->end();
            ran.push_back(director->isScreenDrawingEnabled() ? "with the screen" : "off screen");
        });
        director->keepScreenThisStep();
        now += 0.02;
        if (c.pausedBetween) {
            platform->onPause();
            EXPECT_EQ(platform->nextFrameWait(), AndroidPlatform::kWaitForInput);
            EXPECT_EQ(platform->onIdle(now), AndroidPlatform::kWaitForInput);
            EXPECT_TRUE(ran.empty());
            platform->onResume();
            EXPECT_EQ(platform->nextFrameWait(), AndroidPlatform::kRenderNow);
            EXPECT_EQ(platform->onIdle(now), AndroidPlatform::kRenderNow);
            EXPECT_TRUE(ran.empty());
            platform->onDrawFrame(now);
            EXPECT_TRUE(director->didDrawLastFrame());
            EXPECT_EQ(ran, std::vector<std::string>{"with the screen"});
            continue;
        }
        EXPECT_EQ(platform->nextFrameWait(), AndroidPlatform::kIdleStepNow);
        const unsigned int frames = director->getTotalFrames();
        EXPECT_EQ(platform->onIdle(now), AndroidPlatform::kRenderNow);
        EXPECT_EQ(director->getTotalFrames(), frames + 1) << "the idle step ran";
        EXPECT_FALSE(director->didDrawLastFrame());
        EXPECT_EQ(ran, std::vector<std::string>{"off screen"});
        EXPECT_EQ(fired, c.timerDue) << "the step carried the time";
        EXPECT_NEAR(director->getDeltaTime(), 0.02f, 1e-5f);
        EXPECT_FALSE(director->isScreenKeptNextStep());
        now += 1.0 / 60.0;
        platform->onDrawFrame(now);
        EXPECT_TRUE(director->didDrawLastFrame()) << "the frame after the work draws";
        EXPECT_EQ(ran.size(), 1u);
    }
    RefPtr<Image> image = canvas->readImage();
    ASSERT_TRUE(image && image->getData());
    EXPECT_EQ((std::vector<int>{image->getData()[0], image->getData()[1], image->getData()[3]}),
              (std::vector<int>{255, 0, 255}))
        << "the work drew into its canvas";
}

}  // namespace
}  // namespace engine
