// Handlers that remove themselves, their node or another handler while touches, keys, timers,
// notifications, actions or drawing are being dispatched. Each removed object has no owner but
// its parent, so it dies on removal; these tests are meant to run under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RemovalDuringDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = Node::create();
        root->onEnter();
    }
    void TearDown() override {
        root->onExit();
        root = nullptr;
        Director::getInstance()->reset();
    }
    // Adds a node made by `make` whose only owner is the root.
    template <typename T>
    T* addOwned(T* node) {
        root->addChild(node);
        return node;
    }
    void frames(int count) {
        Director* director = Director::getInstance();
        for (int i = 0; i < count; ++i) {
            director->getScheduler()->update(kFrame);
            director->getActionManager()->update(kFrame);
        }
    }

    AutoreleasePool pool;
    RefPtr<Node> root;
    std::vector<std::string> log;
};

// A layer that runs a hook from its touch and key callbacks and logs what it hears.
class HookLayer : public Layer {
public:
    static HookLayer* create(std::vector<std::string>* log, const std::string& name) {
        auto* layer = new HookLayer();
        layer->init();
        layer->m_log = log;
        layer->setName(name);
        layer->setSwallowsTouches(false);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*) override {
        m_log->push_back(getName() + " began");
        return true;
    }
    void onTouchEnded(Touch*) override { hear("ended"); }
    void keyBackClicked() override { hear("back"); }

    std::function<void()> hook;

private:
    void hear(const char* what) {
        m_log->push_back(getName() + " " + what);
        if (hook) {
            // A copy: the hook may destroy this layer and the function with it.
            std::function<void()> run = hook;
            run();
        }
    }
    std::vector<std::string>* m_log = nullptr;
};

TEST_F(RemovalDuringDispatchTest, KeyHandlerRemovesItselfAndTheNextOne) {
    HookLayer* first = addOwned(HookLayer::create(&log, "first"));
    HookLayer* second = addOwned(HookLayer::create(&log, "second"));
    first->hook = [this] { root->removeAllChildren(); };
    (void)second;
    pool.clear();
    Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMessage(KeypadKey::Back);
    EXPECT_EQ(log, std::vector<std::string>{"first back"});
    Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMessage(KeypadKey::Back);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RemovalDuringDispatchTest, TouchEndRemovesItselfAndAnotherClaimer) {
    // Equal priority: the later registration (second) is asked first.
    HookLayer* first = addOwned(HookLayer::create(&log, "first"));
    HookLayer* second = addOwned(HookLayer::create(&log, "second"));
    second->hook = [this] { root->removeAllChildren(); };
    (void)first;
    pool.clear();
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    RefPtr<Touch> touch(Touch::create());
    touch->setTouchInfo(1, Vec2(1, 1), Vec2(1, 1));
    touches->dispatch(TouchPhase::Began, {touch.get()});
    touches->dispatch(TouchPhase::Ended, {touch.get()});
    EXPECT_EQ(log, (std::vector<std::string>{"second began", "first began", "second ended"}));
}

TEST_F(RemovalDuringDispatchTest, TimerRemovesItsOwnNodeAndOneScheduledAfterIt) {
    Node* killer = addOwned(Node::create());
    Node* victim = addOwned(Node::create());
    int victimFired = 0;
    killer->schedule([this](float) { root->removeAllChildren(); }, "kill");
    victim->schedule([&](float) { ++victimFired; }, "tick");
    pool.clear();
    frames(3);
    EXPECT_EQ(victimFired, 0);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// An observer target that dies when told to.
class Observer : public Ref {
public:
    Observer(std::vector<std::string>* log, std::string name) : m_log(log), m_name(name) {
        NotificationCenter::getInstance().addObserver(
            this,
            [this](Ref*) {
                m_log->push_back(m_name);
                if (hook) {
                    std::function<void()> run = hook;
                    run();
                }
            },
            "event_come_to_background");
    }
    ~Observer() override { NotificationCenter::getInstance().removeAllObservers(this); }
    std::function<void()> hook;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST_F(RemovalDuringDispatchTest, ObserverDestroysItselfAndTheNextObserver) {
    auto* first = new Observer(&log, "first");
    auto* second = new Observer(&log, "second");
    first->hook = [first, second] {
        second->release();
        first->release();
    };
    NotificationCenter::getInstance().postNotification("event_come_to_background");
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    NotificationCenter::getInstance().postNotification("event_come_to_background");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RemovalDuringDispatchTest, ActionCallbackRemovesItsOwnNode) {
    // A call in the middle of a sequence inside a spawn and a repeat: nothing after it runs.
    int after = 0;
    Node* node = addOwned(Node::create());
    auto* removeSelf = CallFuncN::create([](Node* target) { target->removeFromParent(); });
    node->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(2 * kFrame),
         Spawn::create({MoveBy::create(kFrame, Vec2(1, 0)),
                        Sequence::create({removeSelf, CallFunc::create([&] { ++after; })})}),
         CallFunc::create([&] { ++after; })})));
    pool.clear();
    frames(6);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// Draws by removing itself, as a node whose draw decides it is finished might.
class SelfRemovingDrawer : public Node {
public:
    static SelfRemovingDrawer* create(int* draws) {
        auto* node = new SelfRemovingDrawer();
        node->init();
        node->m_draws = draws;
        node->autorelease();
        return node;
    }
    void draw(const AffineTransform&) override {
        int* draws = m_draws;
        removeFromParent();
        ++*draws;
    }

private:
    int* m_draws = nullptr;
};

// Guards the visit walk: a child that removes itself (and so dies) while it is being visited
// must not be touched again by its own visit or by its parent's, and the sibling that moves
// into its place is still drawn in the same frame.
TEST_F(RemovalDuringDispatchTest, NodeRemovedWhileItIsVisited) {
    int draws = 0;
    Node* holder = addOwned(Node::create());
    SelfRemovingDrawer* drawer = SelfRemovingDrawer::create(&draws);
    drawer->addChild(Node::create(), 1);  // visited after the draw
    holder->addChild(drawer);
    holder->addChild(SelfRemovingDrawer::create(&draws));
    pool.clear();
    root->visit();
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

// Removes a node as it enters.
class EnterRemover : public Node {
public:
    static EnterRemover* create(std::vector<std::string>* log, std::function<void()> onEnterHook) {
        auto* node = new EnterRemover();
        node->init();
        node->m_log = log;
        node->m_hook = std::move(onEnterHook);
        node->autorelease();
        return node;
    }
    void onEnter() override {
        Node::onEnter();
        m_hook();
    }
    void onEnterTransitionDidFinish() override {
        m_log->push_back("remover finished entering");
        Node::onEnterTransitionDidFinish();
    }

private:
    std::vector<std::string>* m_log = nullptr;
    std::function<void()> m_hook;
};

// Guards the enter walk: a sibling removed by an earlier child's enter, or the children of a
// node taken out of the tree while it enters, must not enter afterwards (a layer would then
// take touches from outside the scene), nor hear that their enter finished.
TEST_F(RemovalDuringDispatchTest, NodesRemovedWhileTheirParentEntersStayOut) {
    struct Case {
        const char* what;
        bool removeParent;  // else the later sibling
    };
    for (const Case& c : {Case{"sibling removed", false}, Case{"parent removed", true}}) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> parent(Node::create());
        RefPtr<HookLayer> layer(HookLayer::create(&log, "layer"));
        Node* p = parent.get();
        HookLayer* l = layer.get();
        log.clear();
        parent->addChild(EnterRemover::create(&log, [c, p, l] {
            if (c.removeParent) {
                p->removeFromParent();
            } else {
                l->removeFromParent();
            }
        }));
        parent->addChild(layer.get());
        root->addChild(parent.get());
        EXPECT_FALSE(layer->isRunning());
        EXPECT_FALSE(Director::getInstance()->getTouchDispatcher()->hasDelegate(layer.get()));
        EXPECT_FALSE(Director::getInstance()->getKeypadDispatcher()->hasDelegate(layer.get()));
        EXPECT_EQ(parent->isRunning(), !c.removeParent);
        EXPECT_EQ(log.size(), c.removeParent ? 0u : 1u) << "only an entered remover finishes";
        root->removeAllChildren();
    }
}

class EndOnTouchTest : public HeadlessTest {};

// The director ends from inside a touch handler: the end of that touch and the next frames
// find the scene gone and nothing registered.
TEST_F(EndOnTouchTest, DirectorEndFromATouchHandler) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    HookLayer* layer = HookLayer::create(&log, "layer");
    layer->hook = [] { Director::getInstance()->end(); };
    scene->addChild(layer);
    start(scene);
    platform->touchBegan(1, 10, 10);
    platform->touchMoved(1, 12, 12);
    platform->touchEnded(1, 12, 12);
    platform->step(2);
    Director* director = Director::getInstance();
    EXPECT_TRUE(director->isEnding());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(director->getTouchDispatcher()->hasDelegate(layer));
    platform->tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"layer began", "layer ended"}));
}

}  // namespace
}  // namespace engine
