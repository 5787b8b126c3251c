#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "hosts/HeadlessHost.h"
#include "support/Scratch.h"

namespace {

struct TouchEvent {
    char phase;  // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled
    float x, y;  // frame pixels, origin top-left
};

// Takes every touch and writes down what reaches it.
class TouchLog : public engine::Layer {
public:
    static TouchLog* create(std::vector<TouchEvent>* events) {
        auto* layer = new TouchLog();
        layer->m_events = events;
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch* touch) override {
        note('b', touch);
        return true;
    }
    void onTouchMoved(engine::Touch* touch) override { note('m', touch); }
    void onTouchEnded(engine::Touch* touch) override { note('e', touch); }
    void onTouchCancelled(engine::Touch* touch) override { note('c', touch); }

private:
    void note(char phase, const engine::Touch* touch) {
        m_events->push_back({phase, touch->getLocationInView().x, touch->getLocationInView().y});
    }
    std::vector<TouchEvent>* m_events = nullptr;
};

class TouchLogApplication : public engine::Application {
public:
    explicit TouchLogApplication(std::vector<TouchEvent>* events) : m_events(events) {}
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        director->getOpenGLView()->setDesignResolutionSize(768, 1024);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(TouchLog::create(m_events));
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::vector<TouchEvent>* m_events;
};

std::vector<TouchEvent> touchesOf(const std::string& name, const std::string& script) {
    const std::filesystem::path dir = testsupport::scratchFolder(name);
    std::ofstream(dir / "run.script") << script;
    mossgrove::HostOptions options;
    options.headless = true;
    options.scriptPath = (dir / "run.script").string();
    options.outDirectory = (dir / "out").string();
    std::vector<TouchEvent> events;
    const int code = mossgrove::runHeadless(
        options, [&events] { return std::make_unique<TouchLogApplication>(&events); });
    EXPECT_EQ(code, 0);
    return events;
}

// Guards the play script's drag: one move per frame along the line, the last of them on the
// end point itself (a drag that dropped its last move left the finger short of it for the
// frame before it was lifted), then the finger is lifted there.
TEST(ScriptTouches, DragMovesEveryFrameUpToItsEndPointThenLifts) {
    const struct {
        const char* line;
        float x1, y1, x2, y2;
        int moves;
    } cases[] = {
        {"drag 100 900 300 600 0.1", 100, 900, 300, 600, 6},
        {"drag 10 20 30 40 0", 10, 20, 30, 40, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The scene runs from the first frame on, so the drag waits for it.
        const std::vector<TouchEvent> events = touchesOf(
            "drag_" + std::to_string(n++), "wait 0.1\n" + std::string(c.line) + "\nwait 0.1\n");
        ASSERT_EQ(events.size(), size_t(c.moves + 2));
        EXPECT_EQ(events.front().phase, 'b');
        EXPECT_FLOAT_EQ(events.front().x, c.x1);
        EXPECT_FLOAT_EQ(events.front().y, c.y1);
        for (int i = 1; i <= c.moves; ++i) {
            const float t = float(i) / float(c.moves);
            EXPECT_EQ(events[i].phase, 'm') << i;
            EXPECT_NEAR(events[i].x, c.x1 + (c.x2 - c.x1) * t, 1e-3) << i;
            EXPECT_NEAR(events[i].y, c.y1 + (c.y2 - c.y1) * t, 1e-3) << i;
        }
        EXPECT_EQ(events.back().phase, 'e');
        EXPECT_FLOAT_EQ(events.back().x, c.x2);
        EXPECT_FLOAT_EQ(events.back().y, c.y2);
    }
}

}  // namespace
