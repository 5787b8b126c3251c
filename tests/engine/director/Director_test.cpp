/*
 * Drives the director through a headless platform one frame at a time and checks when its changes
 * take effect. The scenes append their lifecycle calls to a log owned by the fixture, and a test
 * takes that log after a step, so both the calls and their order are pinned down. The same
 * stepping covers fades, touches, functions queued from other threads, frames that need no drawing
 * and textures that go with their scene. A step counts as a sixtieth of a second, which is how the
 * tests turn durations into numbers of steps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TintFragment.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// A scene that records its lifecycle into a shared log, and a full-window colour with a
// touch-taking layer on top.
class LoggedScene : public Scene {
public:
    // The log is borrowed, so it has to outlive the scene, which writes to it as late as its
    // cleanup. The scene comes back autoreleased: a test that uses it after the director may have
    // let it go has to hold it in a RefPtr. The default colour is fully transparent, so the layer
    // then leaves the clear colour showing.
    static LoggedScene* create(std::vector<std::string>* log, const std::string& name,
                               const Color4B& color = Color4B{0, 0, 0, 0}) {
        auto* scene = new LoggedScene();
        scene->init();
        scene->m_log = log;
        scene->setName(name);
        scene->addChild(LayerColor::create(color));
        scene->autorelease();
        return scene;
    }
    // Each override logs before it calls the base, so an entry marks the start of a phase, ahead
    // of whatever the base does in it.
    void onEnter() override {
        m_log->push_back(getName() + " enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_log->push_back(getName() + " entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_log->push_back(getName() + " exiting");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        m_log->push_back(getName() + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        m_log->push_back(getName() + " cleanup");
        Scene::cleanup();
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

// Claims each touch it is offered and counts how the touch went on, so that a test can tell a
// cancelled touch from one that ended or never arrived.
class TouchCounter : public Layer {
public:
    static TouchCounter* create() {
        auto* layer = new TouchCounter();
        layer->init();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*) override {
        ++began;
        // Returning true claims the touch; its end or cancellation then comes to this layer.
        return true;
    }
    void keyBackClicked() override { ++backs; }
    void onTouchCancelled(Touch*) override { ++cancelled; }
    void onTouchEnded(Touch*) override { ++ended; }
    int began = 0, cancelled = 0, ended = 0, backs = 0;
};

class DirectorTest : public HeadlessTest {
protected:
    Director* director = Director::getInstance();
    std::vector<std::string> log;

    // The log since the last call.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

TEST_F(DirectorTest, SceneChangesTakeEffectAtTheNextFrame) {
    director->runWithScene(LoggedScene::create(&log, "A"));
    EXPECT_EQ(take(), Log{}) << "nothing enters before the frame step";
    platform->step();
    EXPECT_EQ(take(), (Log{"A enter", "A entered"}));

    director->pushScene(LoggedScene::create(&log, "B"));
    // The push is only noted so far: until the step, the running scene is still A.
    EXPECT_EQ(director->getRunningScene()->getName(), "A");
    platform->step();
    // A pushed scene's predecessor exits but is not cleaned up.
    EXPECT_EQ(take(), (Log{"A exiting", "A exit", "B enter", "B entered"}));

    // Only the top of the stack is replaced. B is cleaned up for good, while A stays underneath
    // and enters again at the pop below.
    director->replaceScene(LoggedScene::create(&log, "C"));
    platform->step();
    EXPECT_EQ(take(), (Log{"B exiting", "B exit", "B cleanup", "C enter", "C entered"}));

    director->popScene();
    platform->step();
    EXPECT_EQ(take(), (Log{"C exiting", "C exit", "C cleanup", "A enter", "A entered"}));
    EXPECT_EQ(director->getSceneCount(), 1u);

    director->popScene();  // the last one: the director ends
    EXPECT_TRUE(director->isEnding());
    platform->step();
    EXPECT_EQ(take(), (Log{"A exiting", "A exit", "A cleanup"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(director->isAnimating());
}

// The timer belongs to the scene being replaced, so tearing A down inside the callback would
// destroy what is still running. The change waits for the timers but not for another frame: a
// single step both fires the timer and logs the whole handover.
TEST_F(DirectorTest, SceneChangeFromATimerWaitsForTheFrameToFinishItsTimers) {
    Scene* a = LoggedScene::create(&log, "A");
    start(a);
    take();
    int ticks = 0;
    a->schedule(
        [&](float) {
            ++ticks;
            director->replaceScene(LoggedScene::create(&log, "B"));
        },
        "go", 0.0f, 0, 0.0f);
    platform->step();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(take(), (Log{"A exiting", "A exit", "A cleanup", "B enter", "B entered"}));
}

// The fade takes one second, so 60 steps after the one that starts it. The colour rises over scene
// A in the first half and falls over scene B in the second, and B has entered from the start while
// A exits only at the end.
TEST_F(DirectorTest, FadeEntersAtStartShowsTheColourAtMidpointAndExitsAtEnd) {
    const Color4B red{255, 0, 0, 255};
    const Color4B green{0, 255, 0, 255};
    start(LoggedScene::create(&log, "A", red));
    take();
    director->replaceScene(TransitionFade::create(1.0f, LoggedScene::create(&log, "B", green),
                                                  Color3B{255, 255, 255}));
    platform->step();  // the transition starts
    EXPECT_EQ(take(), (Log{"A exiting", "B enter"}));
    EXPECT_TRUE(colorNear(pixel(32, 32), red)) << "the colour has not risen yet";

    platform->step(15);  // a quarter through: white half over red
    // After 15 of 60 steps the rise is half done, so white lies at about 0.5 over red: red stays
    // 255, while green and blue go from 0 to about 128.
    EXPECT_TRUE(colorNear(pixel(32, 32), Color4B{255, 128, 128, 255}, 3));
    platform->step(15);  // the midpoint
    EXPECT_TRUE(colorNear(pixel(32, 32), Color4B{255, 255, 255, 255}, 2));
    platform->step(15);  // three quarters: white half over green
    EXPECT_TRUE(colorNear(pixel(32, 32), Color4B{128, 255, 128, 255}, 3));
    EXPECT_EQ(take(), Log{}) << "nothing exits before the end";

    platform->step(15);
    EXPECT_EQ(take(), (Log{"A exit", "A cleanup", "B entered"}));
    EXPECT_EQ(director->getRunningScene()->getName(), "B");
    // The fade has left the stack and B has taken its place, so the count is one and not two.
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_TRUE(colorNear(pixel(32, 32), green));
}

// Follows touches across a whole fade: one claimed before it is cancelled, taps during it reach
// neither layer, and a tap after it reaches the new scene.
TEST_F(DirectorTest, NoTouchIsDispatchedDuringAFadeAndClaimedOnesAreCancelled) {
    Scene* a = LoggedScene::create(&log, "A");
    TouchCounter* oldLayer = TouchCounter::create();
    a->addChild(oldLayer);
    start(a);
    platform->touchBegan(1, 10, 10);  // claimed before the transition
    EXPECT_EQ(oldLayer->began, 1);

    Scene* b = LoggedScene::create(&log, "B");
    RefPtr<TouchCounter> newLayer(TouchCounter::create());
    b->addChild(newLayer.get());
    director->replaceScene(TransitionFade::create(0.5f, b));
    platform->step();
    EXPECT_EQ(oldLayer->cancelled, 1);
    // The finger lifts after its touch was cancelled, so the old layer must not hear of an end as
    // well.
    platform->touchEnded(1, 10, 10);
    EXPECT_EQ(oldLayer->ended, 0);

    platform->tap(20, 20, 2);
    platform->step(10);
    platform->tap(20, 20, 3);
    EXPECT_EQ(newLayer->began, 0);
    // This is the last look at the old layer, which is a raw pointer: the fade still holds scene A
    // here but lets it go when it is over.
    EXPECT_EQ(oldLayer->began, 1);
    // The back key still gets through.
    director->getKeypadDispatcher()->dispatchKeypadMessage(KeypadKey::Back);
    EXPECT_EQ(newLayer->backs, 1);

    // Half a second is 30 steps and ten have passed since the fade started, so 30 more go beyond
    // its end.
    platform->step(30);  // over
    platform->tap(20, 20, 4);
    EXPECT_EQ(newLayer->began, 1);
    EXPECT_EQ(newLayer->ended, 1);
}

// The second replaceScene finishes the fade within the call, before any step: A exits and B is
// told that it has entered. B then leaves like any running scene, so its enter and exit calls stay
// paired.
TEST_F(DirectorTest, ASceneChangeDuringAFadeFinishesTheFadeFirst) {
    start(LoggedScene::create(&log, "A"));
    director->replaceScene(TransitionFade::create(1.0f, LoggedScene::create(&log, "B")));
    platform->step(5);
    take();
    director->replaceScene(LoggedScene::create(&log, "C"));
    EXPECT_EQ(take(), (Log{"A exit", "A cleanup", "B entered"}));
    platform->step();
    EXPECT_EQ(take(), (Log{"B exiting", "B exit", "B cleanup", "C enter", "C entered"}));
    // The fade had switched touches off; one cut short has to switch them on again, or the next
    // scene would stay deaf to them.
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(DirectorTest, PushedFadeKeepsTheCoveredSceneForThePop) {
    start(LoggedScene::create(&log, "A"));
    director->pushScene(TransitionFade::create(0.1f, LoggedScene::create(&log, "B")));
    // A fade of 0.1 seconds needs 6 steps after the one that starts it, so 10 are enough to finish
    // it.
    platform->step(10);
    // A exits without a cleanup because it is still on the stack. The log also holds A's own
    // entry, since nothing was taken before.
    EXPECT_EQ(take(), (Log{"A enter", "A entered", "A exiting", "B enter", "A exit", "B entered"}));
    EXPECT_EQ(director->getSceneCount(), 2u);
    director->popScene();
    platform->step();
    EXPECT_EQ(take(), (Log{"B exiting", "B exit", "B cleanup", "A enter", "A entered"}));
}

TEST_F(DirectorTest, FunctionsQueuedFromOtherThreadsRunAtTheNextFrameInOrder) {
    start(Scene::create());
    std::vector<int> ran;
    std::atomic<int> queued{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is copied because the loop changes its variable while the threads run;
        // the rest is shared by reference and outlives them through the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // The value carries both numbers: 2017 is function 17 of thread 2. The vector
                // needs no lock, since the functions run in the engine's step and not on the
                // threads that queue them.
                director->runOnEngineThread([&ran, t, i] { ran.push_back(t * 1000 + i); });
                ++queued;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(ran.empty());
    // One queued while draining waits for the frame after.
    director->runOnEngineThread(
        [&] { director->runOnEngineThread([&ran] { ran.push_back(-1); }); });
    platform->step();
    // 4 threads times 50 functions make 200. The function queued inside another one is not among
    // them yet.
    ASSERT_EQ(ran.size(), 200u);
    // Order holds only within a thread, as the threads may interleave, so each one's numbers are
    // checked on their own. This has to come before the second step: -1 / 1000 is 0 in C++, so the
    // marker would be taken for one of thread 0's values.
    for (int t = 0; t < 4; ++t) {
        int last = -1;
        for (int value : ran) {
            if (value / 1000 == t) {
                EXPECT_GT(value % 1000, last) << "thread " << t << " out of order";
                last = value % 1000;
            }
        }
    }
    platform->step();
    EXPECT_EQ(ran.back(), -1);
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    start(Scene::create());
    RefPtr<Node> kept(Node::create());
    EXPECT_EQ(kept->getReferenceCount(), 2u);  // ours and the pool's
    // The end of the step empties the autorelease pool, which gives up its reference; the RefPtr's
    // own keeps the node alive.
    platform->step();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

TEST_F(DirectorTest, StoppedAnimationAdvancesNothing) {
    Scene* scene = Scene::create();
    start(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    director->stopAnimation();
    platform->step(3);
    EXPECT_EQ(ticks, 0);
    director->startAnimation();
    platform->step(3);
    // Three steps give three ticks: the steps missed while stopped are not made up for.
    EXPECT_EQ(ticks, 3);
}

// Guards a change that comes back to the running scene before it takes effect (a push undone
// by a pop, or two replaces, in one frame): the running scene must go on, not be exited and
// cleaned up, which would stop its timers and actions for good.
TEST_F(DirectorTest, AChangeBackToTheRunningSceneInOneFrameLeavesItRunning) {
    struct Case {
        const char* what;
        std::function<void(Director*, Scene* running)> change;
    };
    const Case cases[] = {
        {"push then pop",
         [this](Director* d, Scene*) {
             d->pushScene(LoggedScene::create(&log, "B"));
             d->popScene();
         }},
        {"replace then replace back",
         [this](Director* d, Scene* running) {
             d->replaceScene(LoggedScene::create(&log, "B"));
             d->replaceScene(running);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test's own reference keeps A alive while a change takes it off the stack and puts it
        // back, and for the checks that follow.
        RefPtr<Scene> a(LoggedScene::create(&log, "A"));
        director->reset();
        start(a.get());
        int ticks = 0;
        a->schedule([&](float) { ++ticks; }, "tick");
        // Drops what the reset and the start have logged, so that the log below holds only what
        // the change caused.
        take();
        c.change(director, a.get());
        platform->step(2);
        // An empty log speaks for both scenes: A was not exited, and B, which was only pending,
        // never entered.
        EXPECT_EQ(take(), Log{});
        EXPECT_EQ(director->getRunningScene(), a.get());
        EXPECT_EQ(director->getSceneCount(), 1u);
        EXPECT_TRUE(a->isRunning());
        EXPECT_EQ(ticks, 2);
    }
}

// With only changed frames drawn (as the window host runs it), a step draws the screen only
// when something in it could change the picture, and the director says how long the screen
// will stay as it is, so that a host can sleep until then. Timers, actions and queued work
// that leave every draw as it was (a timer that only counts, a wait, a hidden node moving)
// draw nothing; whatever they change that shows is drawn, including what lies outside the
// nodes' own state: a texture's pixels, a program's uniform, the clear colour.
TEST_F(DirectorTest, OnlyStepsThatCanChangeTheScreenDrawIt) {
    platform->setDrawEveryFrame(true);
    director->setDrawsOnlyChangedFrames(true);
    RefPtr<Scene> scene(LoggedScene::create(&log, "a"));
    start(scene.get());
    platform->step(2);
    constexpr double kNever = std::numeric_limits<double>::infinity();
    RefPtr<Node> node(Node::create());
    scene->addChild(node.get());
    RefPtr<Texture2D> texture = makeTexture(1, 1, {kRed});
    RefPtr<Sprite> shown(Sprite::createWithTexture(texture.get()));
    shown->setScale(8.0f);
    shown->setPosition(16, 16);
    scene->addChild(shown.get());
    RefPtr<Sprite> hidden(Sprite::createWithTexture(texture.get()));
    hidden->setVisible(false);
    scene->addChild(hidden.get());
    RefPtr<GLProgram> tint = GLProgram::createWithByteArrays(
        GLProgram::positionTextureColorVertexSource(), testsupport::kTintFragment);
    ASSERT_TRUE(tint);
    const GLint tintLocation = tint->getUniformLocation("u_tint");
    tint->setUniformLocationWith4f(tintLocation, 1, 1, 1, 1);
    RefPtr<Sprite> tinted(Sprite::createWithTexture(texture.get()));
    tinted->setGLProgram(tint.get());
    tinted->setPosition(40, 40);
    scene->addChild(tinted.get());
    director->requestFrame();
    platform->step();
    ASSERT_TRUE(director->didDrawLastFrame());
    RefPtr<RenderTexture> canvas(RenderTexture::create(4, 4));
    int calls = 0;
    // The function is copied into the timer, since the argument is gone when the timer fires. The
    // timers share one key, which works because each has fired before its case ends.
    auto after = [&](float seconds, std::function<void()> fn) {
        node->scheduleOnce([fn](float) { fn(); }, seconds, "t");
    };
    auto afterDelay = [&](float seconds, std::function<void()> fn) {
        node->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(fn)));
    };
    auto count = [&] { ++calls; };
    const float frame = 1.0f / 60.0f;
    // The two expectations differ in kind. untilBefore is the earliest moment at which the picture
    // could change, so queued work gives 0 even if it turns out to change nothing; drawn is what
    // each step really did once the work had run.
    struct Case {
        const char* name;
        std::function<void()> change;
        double untilBefore;       // secondsUntilFrameCanDiffer after the change, before the step
        std::vector<bool> drawn;  // by the steps that follow
    };
    // The cases run in order on the same nodes, and some lean on earlier ones: setting green again
    // is quiet only because the case before has already set it. Moving or dropping a case can
    // change what the later ones should draw.
    const Case cases[] = {
        {"nothing", [] {}, kNever, {false, false}},
        {"a request (input, a resize)", [&] { director->requestFrame(); }, 0.0, {true, false}},
        {"queued work that changes nothing",
         [&] { director->runOnEngineThread(count); },
         0.0,
         {false, false}},
        {"queued work that moves a sprite",
         [&] { director->runOnEngineThread([&] { shown->setPositionX(17); }); },
         0.0,
         {true, false}},
        {"a notification",
         [] { NotificationCenter::getInstance().postNotification("n"); },
         0.0,
         {true, false}},
        {"a canvas drawn into",
         [&] {
             // The canvas is not part of the scene, yet drawing into it makes the next step draw.
             canvas->begin();
             Sprite::createWithTexture(makeTexture(1, 1, {kRed}).get())->visit();
             canvas->end();
         },
         0.0,
         {true, false}},
        {"a timer three frames on that only counts",
         [&] { after(3 * frame, count); },
         3.0 / 60.0,
         {false, false, false, false}},
        {"a timer three frames on that recolours a sprite",
         [&] { after(3 * frame, [&] {
                   // The timer is due after 3 frames, so the third step is the one that draws.
                   shown->setColor(Color3B{0, 255, 0});
               }); },
         3.0 / 60.0,
         {false, false, true, false}},
        {"a timer that sets a colour a sprite already has",
         [&] { after(frame, [&] {
                   shown->setColor(Color3B{0, 255, 0});
               }); },
         1.0 / 60.0,
         {false, false}},
        {"a timer that gives a shown texture new pixels",
         [&] {
             after(frame, [&] {
                 const uint8_t blue[4] = {0, 0, 255, 255};
                 // No node is touched here: the sprites keep the same texture object and only its
                 // pixels change, which still has to count as a change.
                 texture->initWithData(blue, 1, 1, true);
             });
         },
         1.0 / 60.0,
         {true, false}},
        {"a timer that sets a uniform of a shown sprite's program",
         [&] { after(frame, [&] { tint->setUniformLocationWith4f(tintLocation, 1, 0, 0, 1); }); },
         1.0 / 60.0,
         {true, false}},
        {"a timer that changes the clear colour",
         [&] { after(frame, [&] {
                   director->setClearColor(Color4F{0, 0, 1, 1});
               }); },
         1.0 / 60.0,
         {true, false}},
        {"a call after a delay that only counts",
         [&] { afterDelay(2 * frame, count); },
         2.0 / 60.0,
         {false, false, false}},
        {"a call after a delay that shows a sprite",
         [&] { afterDelay(2 * frame, [&] { hidden->setVisible(true); }); },
         2.0 / 60.0,
         {false, true, false}},
        {"a move",
         [&] { shown->runAction(MoveBy::create(2 * frame, Vec2(1, 0))); },
         0.0,
         {true, true, false}},
        {"a move of a hidden sprite",
         [&] {
             // Hiding the sprite shows on the screen, so it is drawn by a step of its own before
             // the move starts. The move then gives 0 for the time, as a running action may change
             // something, but none of the counted steps draws.
             hidden->setVisible(false);
             director->requestFrame();
             platform->step();
             hidden->runAction(MoveBy::create(2 * frame, Vec2(1, 0)));
         },
         0.0,
         {false, false, false}},
        // Off-screen work that has the step to itself (the photo's canvas): what the step
        // changed is drawn by the next.
        {"queued work that keeps the screen",
         [&] {
             director->runOnEngineThread([&] {
                 // Called from within the step, this holds back that step's drawing; the new
                 // position is then drawn by the second step and not lost.
                 director->keepScreenThisStep();
                 shown->setPositionX(20);
             });
         },
         0.0,
         {false, true, false}},
        {"input that keeps the next step's screen",
         [&] {
             // The requested frame is put off by one step and not dropped.
             director->requestFrame();
             director->keepScreenThisStep();
         },
         0.0,
         {false, true, false}},
        {"a scene change",
         [&] { director->replaceScene(LoggedScene::create(&log, "b")); },
         0.0,
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == std::string("a scene change")) {
            node->removeFromParent();
        }
        c.change();
        const double until = director->secondsUntilFrameCanDiffer();
        // Infinity minus infinity is NaN, so a check with a tolerance is no use for kNever and it
        // is compared exactly.
        if (c.untilBefore == kNever) {
            EXPECT_EQ(until, kNever);
        } else {
            EXPECT_NEAR(until, c.untilBefore, 1e-3);
        }
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            platform->step();
            EXPECT_EQ(director->didDrawLastFrame(), c.drawn[i]) << "step " << i + 1;
        }
        // Each case has to leave nothing pending, or the next one would start with a frame that is
        // not its own.
        EXPECT_EQ(director->secondsUntilFrameCanDiffer(), kNever);
    }
    // Three cases pass count: as queued work, on a timer and after a delay. Each ran once, so the
    // steps that drew nothing still did their work.
    EXPECT_EQ(calls, 3);
    // What the skipped steps left is what shows: the last drawn frame, which held every change.
    EXPECT_TRUE(colorNear(pixel(20, kSize - 16), kBlue)) << "the sprite's new pixels";
    EXPECT_TRUE(colorNear(pixel(2, 2), kBlue)) << "the clear colour";

    // A timer on every frame and a stopped animation.
    director->getRunningScene()->scheduleUpdate();
    EXPECT_EQ(director->secondsUntilFrameCanDiffer(), 0.0);
    director->stopAnimation();
    // A stopped animation outweighs the scheduled update, which had just made the answer 0.
    EXPECT_EQ(director->secondsUntilFrameCanDiffer(), kNever);
    platform->step();
    EXPECT_FALSE(director->didDrawLastFrame());
    director->startAnimation();
    director->getRunningScene()->unscheduleUpdate();
    director->setDrawsOnlyChangedFrames(false);
    // Nothing has changed before this step, so its drawing comes from the setting alone.
    platform->step();
    EXPECT_TRUE(director->didDrawLastFrame()) << "every frame drawn again";
    // A host that may present every step gets every screen.
    director->keepScreenThisStep();
    platform->step();
    EXPECT_TRUE(director->didDrawLastFrame()) << "a screen kept where every frame is shown";
}

// A host that waits while nothing changes hears of work queued from another thread (a photo
// written on its worker) from that thread, once per batch of queued work.
TEST_F(DirectorTest, WorkQueuedFromAnotherThreadWakesTheHost) {
    // The counter is atomic because the handler runs on whichever thread queues the work. The
    // thread id is a plain variable and is read only after the join, which orders the worker's
    // write before it.
    std::atomic<int> wakes{0};
    std::thread::id wokenOn;
    director->setWakeHandler([&] {
        wokenOn = std::this_thread::get_id();
        ++wakes;
    });
    std::thread worker([&] {
        director->runOnEngineThread([] {});
        director->runOnEngineThread([] {});
    });
    // Taken before the join, after which the thread object no longer has the worker's id.
    const std::thread::id workerId = worker.get_id();
    worker.join();
    EXPECT_EQ(wakes.load(), 1) << "the second function joined a queue that was waiting";
    EXPECT_EQ(wokenOn, workerId);
    // Empties the queue, so that the next function is again the first of a batch.
    platform->step();
    director->runOnEngineThread([] {});
    EXPECT_EQ(wakes.load(), 2) << "the queue ran dry: the next function wakes again";
    // The handler refers to local variables of this test, so it has to be taken off before they
    // go.
    director->setWakeHandler(nullptr);
    director->runOnEngineThread([] {});
    EXPECT_EQ(wakes.load(), 2);
    // Runs the last queued function here, so that it is not left for a later test.
    platform->step();
}

// A screen's pictures used to stay in the texture cache after the screen went (only the home
// and selection screens purged it), so each screen on the way added its own to the next.
TEST_F(DirectorTest, LeavingASceneDropsTheTexturesOnlyItUsed) {
    TextureCache& cache = TextureCache::getInstance();
    // The key ties a sprite to its cache entry: both scenes ask for "both scenes", and just the
    // first asks for the other one.
    auto cachedSprite = [&](const char* key) {
        const RefPtr<Image> image = makeRef<Image>();
        const uint8_t white[4] = {255, 255, 255, 255};
        image->initWithRawData(white, 1, 1, true);
        return Sprite::createWithTexture(cache.addImage(image.get(), key));
    };
    struct Change {
        const char* name;
        std::function<void(Scene*)> run;
        // Whether the first scene's own texture should be gone. A push keeps it, because a pop
        // would show that scene again.
        bool dropped;
    };
    const std::vector<Change> changes = {
        {"a push keeps the covered scene", [&](Scene* s) { director->pushScene(s); }, false},
        {"a replace", [&](Scene* s) { director->replaceScene(s); }, true},
        {"a fade", [&](Scene* s) { director->replaceScene(TransitionFade::create(0.5f, s)); },
         true},
    };
    for (const Change& change : changes) {
        director->reset();
        Scene* first = Scene::create();
        first->addChild(cachedSprite("only the first scene"));
        first->addChild(cachedSprite("both scenes"));
        director->runWithScene(first);
        platform->step();
        Scene* second = Scene::create();
        second->addChild(cachedSprite("both scenes"));
        change.run(second);
        // One second is enough for the half-second fade to end and let the first scene go, so all
        // three changes can be checked alike.
        platform->advance(1.0);
        EXPECT_EQ(cache.getTextureForKey("only the first scene") == nullptr, change.dropped)
            << change.name;
        // The second scene still shows this texture, so dropping the first scene's pictures must
        // not take it along.
        EXPECT_NE(cache.getTextureForKey("both scenes"), nullptr) << change.name;
    }
    director->reset();
}

}  // namespace
}  // namespace engine
