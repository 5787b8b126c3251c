#include <gtest/gtest.h>

#include <optional>

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Application.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "engine/platform/HostRecorders.h"
#include "engine/platform/android/AndroidPlatform.h"
#include "engine/platform/sdl/SdlEvents.h"
#include "engine/scene/Layer.h"

namespace engine {
namespace {

using platformtest::Log;
using platformtest::NotificationLog;
using platformtest::RecordingApplication;
using platformtest::RecordingLayer;

// The moments of one short session, as each host's system would report them.
struct Host {
    const char* name;
    std::function<void(TouchPhase, float x, float y)> finger;
    std::function<void()> frame, leave, comeBack, back;
};

// The same session on the three hosts, on a 120 x 80 surface (the frame: 60 x 80 between bars
// of 30, one world point per pixel): a stroke, a tap in a bar, a finger still down when the
// app leaves, the return, the back key. Every host must tell the game the same story.
class HostSequenceTest : public HeadlessTest {
protected:
    void SetUp() override {
        makePlatform(120, 80, FrameFit::Portrait);
        notifications.emplace(log);
    }
    void TearDown() override {
        notifications.reset();
        Director::getInstance()->getKeypadDispatcher()->removeDelegate(layer.get());
        Director::getInstance()->reset();
        layer = nullptr;
        HeadlessTest::TearDown();
    }

    void startScene() {
        if (layer) {
            Director::getInstance()->getKeypadDispatcher()->removeDelegate(layer.get());
            Director::getInstance()->reset();
        }
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(60, 80);
        Scene* scene = Scene::create();
        layer = RefPtr<RecordingLayer>(new RecordingLayer(log));
        layer->release();
        layer->setTouchEnabled(true);
        scene->addChild(layer.get());
        Director::getInstance()->getKeypadDispatcher()->addDelegate(layer.get());
        start(scene);
    }

    void play(const Host& host) {
        host.finger(TouchPhase::Began, 40, 20);
        host.frame();
        host.finger(TouchPhase::Moved, 50, 30);
        host.finger(TouchPhase::Ended, 50, 30);
        host.finger(TouchPhase::Began, 10, 40);  // in the left bar
        host.finger(TouchPhase::Ended, 10, 40);
        host.finger(TouchPhase::Began, 60, 40);
        host.frame();
        host.leave();
        host.comeBack();
        host.frame();
        host.back();
        host.frame();
    }

    Log log;
    RecordingApplication application{log};
    std::optional<NotificationLog> notifications;
    RefPtr<RecordingLayer> layer;
};

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

TEST_F(HostSequenceTest, EveryHostTellsTheGameTheSameStory) {
    const Log expected = {"began (10, 60)",          "moved (20, 50)",
                          "ended (20, 50)",          "began (30, 40)",
                          "cancelled (30, 40)",      "background notification",
                          "background hook",         "foreground hook",
                          "foreground notification", "back"};

    {
        SCOPED_TRACE("headless");
        startScene();
        log.clear();
        HeadlessPlatform& headless = *platform;
        play({"headless",
              [&](TouchPhase phase, float x, float y) { headless.touch(phase, 0, x, y); },
              [&] { headless.step(); }, [&] { headless.pause(); }, [&] { headless.resume(); },
              [&] { headless.getInbox().key(KeypadKey::Back); }});
        EXPECT_EQ(log, expected);
    }
    {
        SCOPED_TRACE("phone");
        makePlatform(120, 80, FrameFit::Portrait);
        // The phone's platform draws with the context the headless one made current.
        AndroidPlatform phone;
        phone.onSurfaceCreated(120, 80);
        startScene();
        log.clear();
        double now = 10.0;
        const int id = 7;
        float lastX = 0, lastY = 0;
        play({"phone",
              [&](TouchPhase phase, float x, float y) {
                  lastX = x, lastY = y;
                  phone.onTouches(phase, 1, &id, &x, &y);
              },
              [&] { phone.onDrawFrame(now += 1.0 / 60); },
              [&] {
                  // A phone takes the fingers away itself before it pauses.
                  phone.onTouches(TouchPhase::Cancelled, 1, &id, &lastX, &lastY);
                  phone.onPause();
              },
              [&] { phone.onResume(); }, [&] { EXPECT_TRUE(phone.onKeyDown(4)); }});
        EXPECT_EQ(log, expected);
    }
    {
        SCOPED_TRACE("desktop window");
        makePlatform(120, 80, FrameFit::Portrait);
        startScene();
        log.clear();
        // A window at zoom 2: its pixels are half surface pixels.
        SdlEventTranslator window(2.0f, 120, 80);
        PlatformInbox& inbox = platform->getInbox();
        play({"desktop window",
              [&](TouchPhase phase, float x, float y) {
                  SDL_Event event{};
                  if (phase == TouchPhase::Moved) {
                      event.type = SDL_MOUSEMOTION;
                      event.motion.x = static_cast<Sint32>(x * 2);
                      event.motion.y = static_cast<Sint32>(y * 2);
                  } else {
                      event.type =
                          phase == TouchPhase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                      event.button.button = SDL_BUTTON_LEFT;
                      event.button.x = static_cast<Sint32>(x * 2);
                      event.button.y = static_cast<Sint32>(y * 2);
                  }
                  EXPECT_TRUE(window.handle(event, inbox));
              },
              [&] { platform->step(); },
              [&] { window.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), inbox); },
              [&] { window.handle(windowEvent(SDL_WINDOWEVENT_RESTORED), inbox); },
              [&] {
                  SDL_Event event{};
                  event.type = SDL_KEYDOWN;
                  event.key.keysym.sym = SDLK_ESCAPE;
                  window.handle(event, inbox);
              }});
        EXPECT_EQ(log, expected);
    }
}

SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST(SdlWindowView, TheFrameIsScaledEvenlyAndCentredInAnyWindow) {
    struct Case {
        int width, height;
        float x, y, shownWidth, shownHeight;
    };
    // The 60 x 80 frame of a 120 x 80 surface.
    const FrameArea frame{30, 0, 60, 80};
    const Case cases[] = {
        {60, 80, 0, 0, 60, 80},       // the frame's own shape
        {300, 200, 75, 0, 150, 200},  // wide: bars at the sides
        {60, 200, 0, 60, 60, 80},     // tall: bars above and below
        {1, 1, 0.125f, 0, 0.75f, 1},  // a sliver of a window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const SdlWindowView view = fitSurfaceArea(frame, c.width, c.height);
        EXPECT_EQ(view.area, frame);
        EXPECT_FLOAT_EQ(view.x, c.x);
        EXPECT_FLOAT_EQ(view.y, c.y);
        EXPECT_FLOAT_EQ(view.width, c.shownWidth);
        EXPECT_FLOAT_EQ(view.height, c.shownHeight);
    }
}

// The surface's frame shown in a resized window: mouse and fingers land where the frame is
// drawn, presses on the window's bars are ignored, and a press on the window while it is in
// the background brings the game back before it is a touch.
TEST_F(HostSequenceTest, TheDesktopWindowMapsTouchesIntoTheFrameItShows) {
    startScene();
    log.clear();
    PlatformInbox& inbox = platform->getInbox();
    SdlEventTranslator window(1.0f, 120, 80);
    // 300 x 200: the frame 2.5 times as large from x = 75, bars of 75 beside it.
    window.setView(fitSurfaceArea(inbox.getFrameArea(), 300, 200));
    auto send = [&](const SDL_Event& event) {
        EXPECT_TRUE(window.handle(event, inbox));
        platform->step();
    };
    send(mouseEvent(SDL_MOUSEBUTTONDOWN, 50, 100));  // on the left bar
    send(mouseEvent(SDL_MOUSEBUTTONUP, 50, 100));
    send(mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(mouseEvent(SDL_MOUSEMOTION, 200, 50));
    send(mouseEvent(SDL_MOUSEBUTTONUP, 200, 50));
    send(fingerEvent(SDL_FINGERDOWN, 5, 0.9f, 0.5f));  // on the right bar
    send(fingerEvent(SDL_FINGERUP, 5, 0.9f, 0.5f));
    send(fingerEvent(SDL_FINGERDOWN, 6, 0.5f, 0.25f));
    send(fingerEvent(SDL_FINGERUP, 6, 0.5f, 0.25f));
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    send(mouseEvent(SDL_MOUSEBUTTONDOWN, 150, 100));
    send(mouseEvent(SDL_MOUSEBUTTONUP, 150, 100));
    EXPECT_EQ(
        log, (Log{"began (10, 40)", "moved (50, 60)", "ended (50, 60)", "began (30, 60)",
                  "ended (30, 60)", "background notification", "background hook", "foreground hook",
                  "foreground notification", "began (30, 40)", "ended (30, 40)"}));
}

// What the desktop window reports beyond the session above.
TEST(SdlEventTranslator, KeysFingersAndClosing) {
    // No frame and no application: only what reaches the dispatchers matters here.
    Log log;
    RecordingLayer keys(log);
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    keypad->addDelegate(&keys);
    PlatformInbox inbox(FrameFit::WholeSurface);
    SdlEventTranslator window(1.0f, 100, 200);
    struct KeyCase {
        SDL_Keycode key;
        Uint8 repeat;
    };
    const KeyCase keyCases[] = {{SDLK_ESCAPE, 0}, {SDLK_BACKSPACE, 0}, {SDLK_AC_BACK, 0},
                                {SDLK_ESCAPE, 1}, {SDLK_MENU, 0},      {SDLK_F1, 0},
                                {SDLK_a, 0}};
    for (const KeyCase& c : keyCases) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = c.key;
        event.key.repeat = c.repeat;
        EXPECT_TRUE(window.handle(event, inbox));
    }
    keypad->removeDelegate(&keys);
    EXPECT_EQ(log, (Log{"back", "back", "back", "menu", "menu"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(window.handle(quit, inbox));
    EXPECT_FALSE(window.handle(windowEvent(SDL_WINDOWEVENT_CLOSE), inbox));
}

// The window waits for SDL events while nothing changes: work queued from another thread (a
// photo written) must end that wait rather than sit until the next idle wake.
TEST(SdlWake, WorkQueuedOnAnotherThreadEndsTheWaitForEvents) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const Uint32 type = installSdlWake();
    ASSERT_NE(type, 0u);
    std::thread worker([] { Director::getInstance()->runOnEngineThread([] {}); });
    worker.join();
    SDL_Event event{};
    // The event is already there: the timeout only keeps a broken wake from hanging the test.
    ASSERT_EQ(SDL_WaitEventTimeout(&event, 2000), 1);
    EXPECT_EQ(event.type, type);
    PlatformInbox inbox(FrameFit::WholeSurface);
    EXPECT_TRUE(SdlEventTranslator(1.0f, 10, 10).handle(event, inbox)) << "ignored, not a quit";
    uninstallSdlWake();
    Director::getInstance()->reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace engine
