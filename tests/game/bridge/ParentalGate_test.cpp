#include "Classes/crossplatformapi/desktop/ParentalGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/crossplatformapi/CAndJava.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "Classes/crossplatformapi/desktop/ParentalGateLayer.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "game/bridge/BridgeDirectorFixture.h"

namespace {

const engine::Rect kButton(100, 100, 200, 200);
const engine::Vec2 kOnButton(200, 200);
const engine::Vec2 kOffButton(50, 50);

// One gesture: a sequence of steps on a fresh gate; whether the gate opened at the end.
struct Step {
    enum Kind { Begin, Move, End, Wait } kind;
    int id = 0;
    engine::Vec2 point;
    float seconds = 0;
};

Step begin(int id, engine::Vec2 p) {
    return {Step::Begin, id, p};
}
Step move(int id, engine::Vec2 p) {
    return {Step::Move, id, p};
}
Step end(int id) {
    return {Step::End, id, {}};
}
Step wait(float seconds) {
    return {Step::Wait, 0, {}, seconds};
}

int runGesture(const std::vector<Step>& steps) {
    ParentalGate gate(kButton);
    int passed = 0;
    gate.setPassedCallback([&] { ++passed; });
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Begin:
                gate.touchBegan(s.id, s.point);
                break;
            case Step::Move:
                gate.touchMoved(s.id, s.point);
                break;
            case Step::End:
                gate.touchEnded(s.id);
                break;
            case Step::Wait:
                // In frames, as the director would step it.
                for (float t = 0; t < s.seconds - 1e-4f; t += 1.0f / 60) {
                    gate.update(1.0f / 60);
                }
                break;
        }
    }
    return passed;
}

}  // namespace

TEST(ParentalGate, OnlyAHoldOfThreeSecondsOnTheButtonPasses) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int passes;
    };
    const Case cases[] = {
        {"plain tap", {begin(1, kOnButton), wait(0.1f), end(1), wait(5)}, 0},
        {"held 3 s", {begin(1, kOnButton), wait(3.0f)}, 1},
        {"held 2.9 s then let go", {begin(1, kOnButton), wait(2.9f), end(1), wait(3)}, 0},
        {"two short holds do not add up",
         {begin(1, kOnButton), wait(2.0f), end(1), begin(2, kOnButton), wait(2.0f)},
         0},
        {"finger slides off", {begin(1, kOnButton), wait(1), move(1, kOffButton), wait(3)}, 0},
        {"finger moves on the button", {begin(1, kOnButton), move(1, {290, 290}), wait(3)}, 1},
        {"press off the button", {begin(1, kOffButton), wait(4)}, 0},
        {"a second finger's end does not stop the hold",
         {begin(1, kOnButton), begin(2, kOnButton), end(2), wait(3)},
         1},
        {"passes once only", {begin(1, kOnButton), wait(3), begin(2, kOnButton), wait(3)}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runGesture(c.steps), c.passes) << c.name;
    }
}

namespace {

// Counts the touches that reach the screen under the gate.
class CountingLayer : public engine::Layer {
public:
    static CountingLayer* create() {
        auto* layer = new CountingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class GateLayerTest : public BridgeDirectorTest {
protected:
    void SetUp() override {
        BridgeDirectorTest::SetUp();
        engine::FileUtils::getInstance().setDefaultResourceRootPath(MOSSGROVE_SOURCE_DIR
                                                                    "/Resources");
        DesktopServices::getInstance()->setHeadless(true);
        m_screen = CountingLayer::create();
        m_screen->setTouchEnabled(true);
        m_screen->setTouchPriority(-128);
        m_scene->addChild(m_screen);
        step();
    }

    // The centre of the open gate's button, in frame pixels (the view is 1:1, y down).
    engine::Vec2 buttonInFrame() const {
        const engine::Rect r = DesktopServices::getInstance()->getOpenGate()->getButtonWorldRect();
        return {r.origin.x + r.size.width / 2, 1024 - (r.origin.y + r.size.height / 2)};
    }

    CountingLayer* m_screen = nullptr;
    engine::ScopedLogCapture m_log;
};

}  // namespace

TEST_F(GateLayerTest, ATapDoesNotOpenThePageAndTheGateSwallowsIt) {
    ASSERT_TRUE(CAndJava::cOpenUrl());
    ASSERT_TRUE(DesktopServices::getInstance()->isGateOpen());
    EXPECT_FALSE(CAndJava::cOpenUrl()) << "a second gate over the first";

    const engine::Vec2 button = buttonInFrame();
    m_platform->touchBegan(1, button.x, button.y);
    step(6);
    m_platform->touchEnded(1, button.x, button.y);
    step(240);
    EXPECT_FALSE(m_log.contains("would open"));
    EXPECT_TRUE(DesktopServices::getInstance()->isGateOpen());
    EXPECT_EQ(m_screen->began, 0) << "a touch reached the screen under the gate";

    // A tap beside the button closes the gate without opening anything.
    m_platform->tap(10, 10, 2);
    step();
    EXPECT_FALSE(DesktopServices::getInstance()->isGateOpen());
    EXPECT_FALSE(m_log.contains("would open"));
    m_platform->touchBegan(3, 10, 10);
    EXPECT_EQ(m_screen->began, 1) << "the screen takes touches again";
}

TEST_F(GateLayerTest, HoldingTheButtonOpensTheShippedPage) {
    struct Case {
        std::function<void()> open;
        const char* page;
    };
    const Case cases[] = {
        {[] { CAndJava::cOpenUrl(); }, "/Resources/privacy.html"},
        {[] { PemInternalLibManager::getInstance()->showMoreGames(); },
         "/Resources/moregames.html"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        c.open();
        ASSERT_TRUE(DesktopServices::getInstance()->isGateOpen()) << c.page;
        const engine::Vec2 button = buttonInFrame();
        m_platform->touchBegan(1, button.x, button.y);
        step(60 * 3 + 2);
        EXPECT_EQ(m_log.count("would open"), 1) << c.page;
        EXPECT_TRUE(m_log.contains(std::string("would open ") + MOSSGROVE_SOURCE_DIR + c.page))
            << c.page;
        EXPECT_FALSE(DesktopServices::getInstance()->isGateOpen());
        m_platform->touchEnded(1, button.x, button.y);
        step();
    }
    EXPECT_EQ(m_screen->began, 0);

    // Nothing outside the game's resources, even when asked directly.
    EXPECT_FALSE(DesktopServices::getInstance()->openShippedPage("/etc/hostname"));
    EXPECT_FALSE(DesktopServices::getInstance()->openShippedPage("../CMakeLists.txt"));
    EXPECT_FALSE(m_log.contains("would open /etc"));
}
