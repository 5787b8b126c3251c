// A seeded storm over the engine alone: nested touch layers whose callbacks add and remove
// children and handlers, two menus (one disabled at times), timers and actions that remove
// their own nodes, several fingers at once with ends before begins, moves after ends and
// cancels, back and menu keys, background and foreground, and scene changes (fades, pushes,
// pops and queued replaces) started mid-touch and from inside handlers, on virtual time. Meant to
// run under ASan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "scenario/Stage.h"

namespace {

using engine::Layer;
using engine::Node;
using engine::Vec2;

constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 128;
constexpr int kOperations = 4000;

// What the callbacks share with the run: the random source, where the run is, and every
// layer alive. A layer that dies while still registered is a dangling handler.
struct Storm {
    engine::Random random;
    uint32_t seed = 0;
    int index = 0;
    std::set<Layer*> live;
    std::vector<std::string> faults;
    // What the storm reached, printed so that a run that stopped reaching anything shows.
    int began = 0;
    int presses = 0;
    int replaces = 0;
    size_t mostLayers = 0;

    int below(int n) { return int(random.nextUInt32() % uint32_t(n)); }
    std::string where() const {
        return "seed " + std::to_string(seed) + ", operation " + std::to_string(index);
    }
};
Storm* g_storm = nullptr;

engine::Scene* makeScene(int depth);

void track(Layer* layer) {
    if (g_storm) {
        g_storm->live.insert(layer);
        g_storm->mostLayers = std::max(g_storm->mostLayers, g_storm->live.size());
    }
}

void untrack(Layer* layer) {
    if (!g_storm) {
        return;
    }
    g_storm->live.erase(layer);
    engine::Director* director = engine::Director::getInstance();
    if (director->getTouchDispatcher()->hasDelegate(layer)) {
        g_storm->faults.push_back(g_storm->where() + ": a layer died with its touch handler");
    }
    if (director->getKeypadDispatcher()->hasDelegate(layer)) {
        g_storm->faults.push_back(g_storm->where() + ": a layer died with its key handler");
    }
}

void replaceScene() {
    engine::Director* director = engine::Director::getInstance();
    ++g_storm->replaces;
    switch (g_storm->below(6)) {
        case 0:
            director->replaceScene(makeScene(0));
            break;
        case 1:
            if (director->getSceneCount() < 4) {
                director->pushScene(makeScene(0));
            }
            break;
        case 2:
            if (director->getSceneCount() > 1) {
                director->popScene();
            }
            break;
        case 3:
            // Asked for from the engine thread's queue, at the start of the next frame.
            director->runOnEngineThread([] {
                if (g_storm) {
                    engine::Director::getInstance()->replaceScene(makeScene(0));
                }
            });
            break;
        default:
            director->replaceScene(
                engine::TransitionFade::create(0.1f + 0.1f * g_storm->below(5), makeScene(0)));
            break;
    }
}

// A node that removes itself: from its own timer, from a delayed call, or by RemoveSelf.
void addWorker(Node* parent) {
    Node* worker = Node::create();
    parent->addChild(worker);
    switch (g_storm->below(3)) {
        case 0:
            worker->schedule([worker](float) { worker->removeFromParentAndCleanup(true); }, "leave",
                             0.05f * g_storm->below(10));
            break;
        case 1:
            worker->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.05f * g_storm->below(10)),
                engine::CallFunc::create([worker] { worker->removeFromParentAndCleanup(true); })));
            break;
        default:
            worker->runAction(
                engine::Sequence::create(engine::DelayTime::create(0.05f * g_storm->below(10)),
                                         engine::RemoveSelf::create()));
            break;
    }
}

class StormMenu : public engine::Menu {
public:
    static StormMenu* create() {
        auto* menu = new StormMenu();
        if (!menu->init()) {
            delete menu;
            return nullptr;
        }
        menu->autorelease();
        track(menu);
        return menu;
    }
    ~StormMenu() override { untrack(this); }

private:
    StormMenu() = default;
};

// A touch and key layer whose callbacks change the tree and the handlers around them.
class StormLayer : public Layer {
public:
    static StormLayer* create(int depth) {
        auto* layer = new StormLayer();
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        layer->m_depth = depth;
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(g_storm->below(2) == 0);
        layer->setSwallowsTouches(g_storm->below(2) == 0);
        layer->setTouchPriority(g_storm->below(3) - 1);
        track(layer);
        layer->build();
        return layer;
    }
    ~StormLayer() override { untrack(this); }

    bool onTouchBegan(engine::Touch*) override {
        ++g_storm->began;
        mutate();
        return g_storm->below(3) != 0;
    }
    void onTouchMoved(engine::Touch*) override {
        if (g_storm->below(4) == 0) {
            mutate();
        }
    }
    void onTouchEnded(engine::Touch*) override { mutate(); }
    void onTouchCancelled(engine::Touch*) override { mutate(); }
    void keyBackClicked() override {
        if (g_storm->below(4) == 0) {
            replaceScene();
        } else {
            mutate();
        }
    }
    void keyMenuClicked() override {
        if (m_second) {
            m_second->setEnabled(!m_second->isEnabled());
        }
    }

private:
    StormLayer() = default;

    void build() {
        if (m_depth >= 2) {
            return;
        }
        if (m_depth == 0) {
            addChild(StormLayer::create(m_depth + 1));
        }
        m_first = addMenu(3);
        m_second = addMenu(2);
        addWorker(this);
    }

    StormMenu* addMenu(int items) {
        StormMenu* menu = StormMenu::create();
        for (int i = 0; i < items; ++i) {
            engine::MenuItem* item =
                engine::MenuItem::create([this, menu](engine::Ref*) { press(menu); });
            item->setContentSize(engine::Size(20, 20));
            menu->addChild(item);
        }
        menu->alignItemsVerticallyWithPadding(4);
        menu->setPosition(Vec2(float(20 + g_storm->below(56)), float(30 + g_storm->below(68))));
        addChild(menu);
        return menu;
    }

    // A pressed item may take its own menu away, the other one, this layer, or the scene.
    void press(StormMenu* menu) {
        ++g_storm->presses;
        switch (g_storm->below(5)) {
            case 0:
                replaceScene();
                break;
            case 1:
                forget(menu);
                menu->removeFromParentAndCleanup(true);
                break;
            case 2:
                if (m_second) {
                    m_second->setEnabled(!m_second->isEnabled());
                }
                break;
            case 3:
                removeSelf();
                break;
            default:
                mutate();
                break;
        }
    }

    void forget(StormMenu* menu) {
        if (menu == m_first) {
            m_first = nullptr;
        }
        if (menu == m_second) {
            m_second = nullptr;
        }
    }

    void removeSelf() {
        if (getParent()) {
            removeFromParentAndCleanup(true);
        }
    }

    void mutate() {
        switch (g_storm->below(11)) {
            case 10:
                // A child layer moved up to this layer's parent: it leaves and re-enters, and so
                // unregisters and registers again, in the middle of the dispatch.
                if (getParent() && !getChildren().empty()) {
                    Node* child = getChildren()[size_t(g_storm->below(int(getChildrenCount())))];
                    if (auto* layer = dynamic_cast<StormLayer*>(child)) {
                        engine::RefPtr<StormLayer> keep(layer);
                        Node* parent = getParent();
                        layer->removeFromParentAndCleanup(false);
                        parent->addChild(layer);
                    }
                }
                break;
            case 0:
                if (getChildrenCount() < 8) {
                    addChild(StormLayer::create(m_depth + 1));
                }
                break;
            case 1:
                if (!getChildren().empty()) {
                    Node* child = getChildren()[size_t(g_storm->below(int(getChildrenCount())))];
                    forget(dynamic_cast<StormMenu*>(child));
                    child->removeFromParentAndCleanup(true);
                }
                break;
            case 2:
                setTouchEnabled(!isTouchEnabled());
                break;
            case 3:
                setTouchPriority(g_storm->below(5) - 2);
                break;
            case 4:
                if (m_second) {
                    m_second->setEnabled(!m_second->isEnabled());
                }
                break;
            case 5:
                addWorker(this);
                break;
            case 6:
                if (g_storm->below(4) == 0) {
                    replaceScene();
                }
                break;
            case 7:
                if (g_storm->below(4) == 0) {
                    removeSelf();
                }
                break;
            case 8:
                setKeypadEnabled(!isKeypadEnabled());
                break;
            default:
                if (m_first) {
                    m_first->setVisible(!m_first->isVisible());
                }
                break;
        }
    }

    int m_depth = 0;
    StormMenu* m_first = nullptr;   // children; forgotten when removed
    StormMenu* m_second = nullptr;  // enabled and disabled by keys, presses and touches
};

engine::Scene* makeScene(int depth) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(StormLayer::create(depth));
    addWorker(scene);
    return scene;
}

class EngineSoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One world point per frame pixel, so that taps can aim at menu items.
        m_platform = scenario::openStage({kFrameWidth, kFrameHeight});
        ASSERT_NE(m_platform, nullptr) << "no headless GL context";
    }

    // The frame pixel over a random item of a running menu, or a random pixel.
    static Vec2 aim(Storm& storm) {
        std::vector<engine::MenuItem*> items;
        for (Layer* layer : storm.live) {
            if (auto* menu = dynamic_cast<engine::Menu*>(layer); menu && menu->isRunning()) {
                for (Node* child : menu->getChildren()) {
                    items.push_back(static_cast<engine::MenuItem*>(child));
                }
            }
        }
        if (items.empty()) {
            return Vec2(float(storm.below(kFrameWidth)), float(storm.below(kFrameHeight)));
        }
        engine::MenuItem* item = items[size_t(storm.below(int(items.size())))];
        const Vec2 world = item->convertToWorldSpace(
            Vec2(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f));
        return Vec2(world.x, float(kFrameHeight) - world.y);
    }
    void TearDown() override {
        m_platform.reset();
        engine::AutoreleasePool::current().clear();
        g_storm = nullptr;
    }

    // A layer is registered exactly while it runs with touches enabled.
    static void expectHandlersMatchLayers(const Storm& storm) {
        engine::Director* director = engine::Director::getInstance();
        for (Layer* layer : storm.live) {
            const bool expected = layer->isRunning() && layer->isTouchEnabled();
            ASSERT_EQ(director->getTouchDispatcher()->hasDelegate(layer), expected)
                << storm.where() << ": a layer " << (layer->isRunning() ? "running" : "stopped")
                << " with touches " << (layer->isTouchEnabled() ? "on" : "off");
        }
    }

    std::unique_ptr<engine::HeadlessPlatform> m_platform;
};

TEST_F(EngineSoakTest, TouchStormKeysAndSceneChangesLeaveOnlyLiveHandlers) {
    for (uint32_t seed : {11u, 12u, 13u, 14u, 15u}) {
        Storm storm;
        storm.seed = seed;
        storm.random.setSeed(seed);
        g_storm = &storm;
        engine::ScopedLogCapture log;
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(makeScene(0));
        m_platform->step(1);

        bool down[5] = {};
        for (storm.index = 0; storm.index < kOperations; ++storm.index) {
            const int id = storm.below(5);
            const float x = float(storm.below(kFrameWidth + 40) - 20);
            const float y = float(storm.below(kFrameHeight + 40) - 20);
            const int kind = storm.below(100);
            if (kind < 25) {
                m_platform->touchBegan(id, x, y);
                down[id] = true;
            } else if (kind < 50) {
                // Moves of fingers that are down, ended or never began.
                m_platform->touchMoved(id, x, y);
            } else if (kind < 65) {
                m_platform->touchEnded(id, x, y);
                down[id] = false;
            } else if (kind < 70) {
                m_platform->touchCancelled(id, x, y);
                down[id] = false;
            } else if (kind < 74) {
                director->getKeypadDispatcher()->dispatchKeypadMessage(
                    storm.below(2) == 0 ? engine::KeypadKey::Back : engine::KeypadKey::Menu);
            } else if (kind < 76) {
                // Background: the frame loop stops; touches still come in; then foreground.
                director->stopAnimation();
                m_platform->step(1 + storm.below(3));
                m_platform->touchMoved(id, x, y);
                director->startAnimation();
            } else if (kind < 78) {
                replaceScene();
            } else if (kind < 88) {
                // A tap on a menu item, as often as not with another finger down.
                const Vec2 at = aim(storm);
                m_platform->touchBegan(id, at.x, at.y);
                if (storm.below(3) == 0) {
                    m_platform->touchMoved(id, at.x + 1, at.y);
                }
                m_platform->touchEnded(id, at.x, at.y);
                down[id] = false;
            } else {
                m_platform->step(1 + storm.below(6));
            }
            ASSERT_TRUE(storm.faults.empty()) << storm.faults.front();
            expectHandlersMatchLayers(storm);
            if (HasFatalFailure()) {
                break;
            }
        }
        for (int id = 0; id < 5; ++id) {
            if (down[id]) {
                m_platform->touchEnded(id, 0, 0);
            }
        }
        m_platform->step(60);
        expectHandlersMatchLayers(storm);
        director->reset();
        m_platform->step(1);
        engine::AutoreleasePool::current().clear();
        EXPECT_TRUE(storm.faults.empty()) << storm.faults.front();
        // With every scene gone, so is every layer: none kept alive by a stale reference.
        EXPECT_TRUE(storm.live.empty()) << "seed " << seed << ": " << storm.live.size()
                                        << " layers outlived the director's reset";
        for (const engine::ScopedLogCapture::Line& line : log.lines()) {
            EXPECT_NE(line.level, engine::LogLevel::Error)
                << "seed " << seed << ": [" << line.tag << "] " << line.message;
        }
        std::printf(
            "seed %u: %d touches began on layers, %d presses, %d scene changes, "
            "%zu layers at most\n",
            seed, storm.began, storm.presses, storm.replaces, storm.mostLayers);
        g_storm = nullptr;
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
