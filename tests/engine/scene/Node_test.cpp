/*
 * Tests scene nodes and layers without running a scene: transforms and bounding boxes against an
 * independent matrix calculation, then child order, timers, enter, exit and cleanup, and the
 * delivery of touches and keys. Tests call onEnter and onExit on their root by hand and drive the
 * scheduler and dispatchers of the shared Director themselves. Small Node and Layer subclasses
 * write each callback to a log or counter owned by the test, which is then compared with the
 * expected order. The fixture resets the Director after each test, so that timers and handlers do
 * not reach the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"
#include "support/AssertionRecorder.h"

namespace engine {
namespace {

// Row-major 3x3 affine matrix in doubles: the oracle the node transforms are checked against.
struct M3 {
    // Starts as the identity, so the factories below set just the cells that differ.
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The right-hand matrix acts first: (A * B).apply(p) equals A.apply(B.apply(p)).
    M3 operator*(const M3& o) const {
        M3 r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // r begins as the identity, so the cell must be cleared before the sum, or the
                // diagonal would come out one too large.
                r.m[i][j] = 0;
                for (int k = 0; k < 3; ++k) {
                    r.m[i][j] += m[i][k] * o.m[k][j];
                }
            }
        }
        return r;
    }
    // Takes the bottom row as 0, 0, 1, which holds for the factories here and for their products.
    Vec2 apply(Vec2 p) const {
        return {static_cast<float>(m[0][0] * p.x + m[0][1] * p.y + m[0][2]),
                static_cast<float>(m[1][0] * p.x + m[1][1] * p.y + m[1][2])};
    }
    static M3 translate(double x, double y) {
        M3 r;
        r.m[0][2] = x;
        r.m[1][2] = y;
        return r;
    }
    static M3 scale(double sx, double sy) {
        M3 r;
        r.m[0][0] = sx;
        r.m[1][1] = sy;
        return r;
    }
    // Clockwise by `degrees` in a y-up space.
    static M3 rotateClockwise(double degrees) {
        // At 90 degrees the matrix sends (1, 0) to (0, -1): right turns to down, which is
        // clockwise when y points up.
        const double t = degrees * std::numbers::pi / 180.0;
        M3 r;
        r.m[0][0] = std::cos(t);
        r.m[0][1] = std::sin(t);
        r.m[1][0] = -std::sin(t);
        r.m[1][1] = std::cos(t);
        return r;
    }
};

// The single source for both sides of a comparison: place() gives it to a node and
// expectedNodeToParent() to the oracle. The anchor is a fraction of the size, and the rotation is
// in degrees.
struct Placement {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
};

// Read from the right: move the anchor to the origin, scale, rotate, then move to the position.
// With position (10, 20), anchor (0.5, 0.5), size 30 by 10 and scale (-2, 1), the corner (0, 0)
// goes to (-15, -5), then (30, -5), then (40, 15).
M3 expectedNodeToParent(const Placement& p) {
    return M3::translate(p.position.x, p.position.y) * M3::rotateClockwise(p.rotation) *
           M3::scale(p.scaleX, p.scaleY) *
           M3::translate(-p.anchor.x * p.size.width, -p.anchor.y * p.size.height);
}

void place(Node* node, const Placement& p) {
    node->setPosition(p.position);
    node->setAnchorPoint(p.anchor);
    node->setContentSize(p.size);
    node->setScaleX(p.scaleX);
    node->setScaleY(p.scaleY);
    node->setRotation(p.rotation);
}

// The tolerance is absolute, since nodes are compared in floats with an oracle that computes in
// doubles.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

class NodeTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the pool still exists while the Director
    // resets.
    void TearDown() override { Director::getInstance()->reset(); }
    AutoreleasePool pool;
};

TEST_F(NodeTest, TransformsMatchComposedMatricesOverAGrid) {
    const Vec2 points[] = {{0, 0}, {10, 0}, {0, 7}, {-3.5f, 12}};
    const float scales[] = {1.0f, 2.5f, -1.0f, -0.5f};
    const float rotations[] = {0.0f, 30.0f, -90.0f, 180.0f};
    const Vec2 anchors[] = {{0, 0}, {0.5f, 0.5f}, {1, 0.25f}};
    RefPtr<Node> parent(Node::create());
    RefPtr<Node> child(Node::create());
    parent->addChild(child.get());
    // Mirrored, unevenly scaled and turned, so that the child's world transform can contain shear.
    // Adding up positions, rotations and scales would then not match the full matrix product.
    const Placement parentPlacement{{100, -40}, {0.5f, 0.5f}, {60, 30}, -1.0f, 2.0f, 45.0f};
    place(parent.get(), parentPlacement);
    const M3 parentM = expectedNodeToParent(parentPlacement);
    // The same child is placed again for all 192 combinations after its transforms have been read,
    // so a transform kept from the previous placement would show up as a mismatch.
    for (float sx : scales) {
        for (float sy : scales) {
            for (float r : rotations) {
                for (Vec2 anchor : anchors) {
                    const Placement p{{12, -5}, anchor, {20, 8}, sx, sy, r};
                    SCOPED_TRACE(testing::Message() << "scale " << sx << "," << sy << " rot " << r
                                                    << " anchor " << anchor.x << "," << anchor.y);
                    place(child.get(), p);
                    const M3 local = expectedNodeToParent(p);
                    const M3 world = parentM * local;
                    for (Vec2 q : points) {
                        expectNear(child->getNodeToParentTransform().apply(q), local.apply(q),
                                   "node to parent");
                        expectNear(child->convertToWorldSpace(q), world.apply(q), "to world");
                        // World back to node space returns the point.
                        expectNear(child->convertToNodeSpace(world.apply(q)), q, "to node");
                    }
                }
            }
        }
    }
}

TEST_F(NodeTest, BoundingBoxIsTheBoxAroundTheTransformedContent) {
    // In the third case the quarter turn swaps the sides: 30 by 10 around the origin becomes x
    // from -5 to 5 and y from -15 to 15. The flip in y changes nothing there, because the anchor
    // is the centre.
    const Placement cases[] = {
        {{10, 20}, {0, 0}, {30, 10}, 1, 1, 0},
        {{10, 20}, {0.5f, 0.5f}, {30, 10}, -2, 1, 0},
        {{0, 0}, {0.5f, 0.5f}, {30, 10}, 1, -1, 90},
        {{5, 5}, {1, 1}, {20, 20}, 1.5f, 0.5f, 30},
    };
    for (const Placement& p : cases) {
        RefPtr<Node> node(Node::create());
        place(node.get(), p);
        const M3 m = expectedNodeToParent(p);
        // Seeds far outside the test values, so the first corner replaces all four.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (Vec2 corner : {Vec2(0, 0), Vec2(p.size.width, 0), Vec2(0, p.size.height),
                            Vec2(p.size.width, p.size.height)}) {
            const Vec2 q = m.apply(corner);
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
        }
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), minX, 1e-3);
        EXPECT_NEAR(box.getMinY(), minY, 1e-3);
        EXPECT_NEAR(box.getMaxX(), maxX, 1e-3);
        EXPECT_NEAR(box.getMaxY(), maxY, 1e-3);
    }
}

TEST_F(NodeTest, ChildrenOrderByZThenArrivalAndTagsFindThem) {
    RefPtr<Node> parent(Node::create());
    const int zs[] = {2, -1, 2, 0, -1};
    std::vector<Node*> made;
    for (int i = 0; i < 5; ++i) {
        Node* child = Node::create();
        parent->addChild(child, zs[i], 100 + i);
        made.push_back(child);
    }
    // By index, z -1 holds 1 and 4, z 0 holds 3, and z 2 holds 0 and 2; equal z keeps the order of
    // adding.
    const std::vector<Node*> expected = {made[1], made[4], made[3], made[0], made[2]};
    EXPECT_EQ(parent->getChildren(), expected);
    EXPECT_EQ(parent->getChildByTag(102), made[2]);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);

    // Moving a node to another z keeps its arrival rank among its new peers.
    made[0]->setLocalZOrder(-1);
    // Index 0 joins z -1 last but was added to the parent first, so it goes ahead of 1 and 4.
    const std::vector<Node*> reordered = {made[0], made[1], made[4], made[3], made[2]};
    EXPECT_EQ(parent->getChildren(), reordered);

    parent->removeChildByTag(103);
    EXPECT_EQ(parent->getChildrenCount(), 4u);
    EXPECT_EQ(parent->getChildByTag(103), nullptr);
    parent->removeChildByTag(103);  // already gone: nothing happens
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    RefPtr<Node> a(Node::create());
    RefPtr<Node> b(Node::create());
    RefPtr<Node> child(Node::create());
    a->addChild(child.get());
    // Must exist before the refused call, as the message is read back from it.
    testsupport::AssertionRecorder assertions;
    b->addChild(child.get());
    EXPECT_EQ(assertions.messages(),
              std::vector<std::string>{"Node::addChild: child already has a parent"});
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

// Logs each lifecycle callback before passing it on to Node, so a parent's line comes before those
// of its children. Leaving out the base call would keep the callback from the subtree.
class Recorder : public Node {
public:
    // Returns an autoreleased node, so the caller must add it to a parent or hold it in a RefPtr
    // to keep it. The log is borrowed from the test and may be gone before the fixture's pool lets
    // go of the node, so a destructor must not write to it.
    static Recorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new Recorder();
        node->m_log = log;
        node->setName(name);
        node->autorelease();
        return node;
    }
    void onEnter() override {
        m_log->push_back(getName() + " enter");
        Node::onEnter();
    }
    void onExit() override {
        m_log->push_back(getName() + " exit");
        Node::onExit();
    }
    void cleanup() override {
        m_log->push_back(getName() + " cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

TEST_F(NodeTest, TimersWaitUntilEnterPauseOnExitAndStopOnCleanup) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    RefPtr<Node> root(Node::create());
    RefPtr<Node> node(Node::create());
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "tick");
    scheduler->update(0.1f);
    EXPECT_EQ(fired, 0) << "a node that never entered must not tick";

    root->onEnter();
    root->addChild(node.get());  // enters with its parent running
    scheduler->update(0.1f);
    EXPECT_EQ(fired, 1);

    // The RefPtr keeps the node alive outside the tree. Its timer is still registered, and adding
    // the node back is enough for the count to go from 1 to 2.
    node->removeFromParentAndCleanup(false);  // exits, timers kept but paused
    scheduler->update(0.1f);
    EXPECT_EQ(fired, 1);
    root->addChild(node.get());
    scheduler->update(0.1f);
    EXPECT_EQ(fired, 2);

    node->removeFromParent();  // with cleanup: gone for good
    root->addChild(node.get());
    scheduler->update(0.1f);
    EXPECT_EQ(fired, 2);
    // Entering again does not bring the timer back, since cleanup has removed it rather than
    // paused it.
    EXPECT_FALSE(node->isScheduled("tick"));
    root->onExit();
}

TEST_F(NodeTest, ScheduleOnceFiresOnceAfterItsDelay) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    RefPtr<Node> node(Node::create());
    node->onEnter();
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.25f, "once");
    for (int i = 0; i < 10; ++i) {
        scheduler->update(0.1f);
        // The elapsed time is 0.1, 0.2, then 0.3 s, so the 0.25 s delay has passed at the third
        // update (i == 2). The seven later updates must leave the count at 1.
        EXPECT_EQ(fired, i >= 2 ? 1 : 0) << "after " << (i + 1) * 0.1f << " s";
    }
    node->onExit();
}

TEST_F(NodeTest, EnterExitAndCleanupReachTheWholeSubtree) {
    std::vector<std::string> log;
    RefPtr<Node> root(Recorder::create(&log, "root"));
    Node* a = Recorder::create(&log, "a");
    root->addChild(a);
    a->addChild(Recorder::create(&log, "a1"));
    root->onEnter();
    EXPECT_TRUE(a->isRunning());
    Node* late = Recorder::create(&log, "late");
    root->addChild(late);
    EXPECT_TRUE(late->isRunning());
    root->removeChild(a, true);
    // The raw pointer is still valid after the removal because the fixture's pool holds the
    // reference that create() autoreleased.
    EXPECT_FALSE(a->getParent());
    // The late child enters at once because root is already running. On removal the whole subtree
    // exits before any of it is cleaned up.
    const std::vector<std::string> expected = {"root enter", "a enter", "a1 enter",  "late enter",
                                               "a exit",     "a1 exit", "a cleanup", "a1 cleanup"};
    // Compared before the final onExit, which adds further lines to the log.
    EXPECT_EQ(log, expected);
    root->onExit();
}

// Guards against iterating a child list that an exit callback changes.
class SiblingRemover : public Node {
public:
    static SiblingRemover* create() {
        auto* node = new SiblingRemover();
        node->autorelease();
        return node;
    }
    // Finishes its own exit first, then empties the parent's list, this node included, while the
    // parent is still walking it. The check covers a node that has no parent by then.
    void onExit() override {
        Node::onExit();
        if (getParent()) {
            getParent()->removeAllChildren();
        }
    }
};

TEST_F(NodeTest, ExitCallbacksMayRemoveSiblings) {
    RefPtr<Node> root(Node::create());
    // Added first, so two siblings are still waiting for their exit when the list is emptied.
    root->addChild(SiblingRemover::create());
    root->addChild(Node::create());
    root->addChild(Node::create());
    root->onEnter();
    root->onExit();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// Logs and claims each touch it is asked about, so the log shows which layer was asked first.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(std::vector<std::string>* log, const std::string& name) {
        auto* layer = new TouchLayer();
        layer->init();
        layer->m_log = log;
        layer->setName(name);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*) override {
        m_log->push_back(getName() + " began");
        return true;
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

// At equal priority the latest registration is asked first. The outer layer therefore has to
// register before its children enter, or it would take touches meant for the inner one.
TEST_F(NodeTest, LayerRegistersBeforeItsChildrenSoTheyAreAskedFirst) {
    std::vector<std::string> log;
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    RefPtr<TouchLayer> outer(TouchLayer::create(&log, "outer"));
    TouchLayer* inner = TouchLayer::create(&log, "inner");
    outer->addChild(inner);
    outer->onEnter();
    RefPtr<Touch> touch(Touch::create());
    touch->setTouchInfo(1, Vec2(5, 5), Vec2(5, 5));
    dispatcher->dispatch(TouchPhase::Began, {touch.get()});
    EXPECT_EQ(log, std::vector<std::string>{"inner began"});  // swallowed by the child

    outer->onExit();
    EXPECT_FALSE(dispatcher->hasDelegate(outer.get()));
    EXPECT_FALSE(dispatcher->hasDelegate(inner));
    // A lower priority number is asked first whatever the registration order.
    inner->setTouchPriority(5);
    // Both priorities are set while the layers are unregistered and apply when onEnter registers
    // them again. The outer layer still registers first, which at equal priority would put it
    // last, so its turn now comes from -5 being below 5.
    outer->setTouchPriority(-5);
    outer->onEnter();
    log.clear();
    touch->setTouchInfo(2, Vec2(5, 5), Vec2(5, 5));
    dispatcher->dispatch(TouchPhase::Began, {touch.get()});
    EXPECT_EQ(log, std::vector<std::string>{"outer began"});
    outer->onExit();
}

class BackCounter : public Layer {
public:
    static BackCounter* create() {
        auto* layer = new BackCounter();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

TEST_F(NodeTest, KeypadLayerHearsTheBackKeyOnlyWhileRunning) {
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    RefPtr<BackCounter> layer(BackCounter::create());
    layer->setKeypadEnabled(true);
    keypad->dispatchKeypadMessage(KeypadKey::Back);
    layer->onEnter();
    keypad->dispatchKeypadMessage(KeypadKey::Back);
    layer->setKeypadEnabled(false);
    keypad->dispatchKeypadMessage(KeypadKey::Back);
    layer->setKeypadEnabled(true);
    keypad->dispatchKeypadMessage(KeypadKey::Back);
    layer->onExit();
    keypad->dispatchKeypadMessage(KeypadKey::Back);
    // Of the five presses, the second and the fourth count: those sent while the layer is running
    // with its keypad enabled. The others come before entering, while disabled and after exiting.
    EXPECT_EQ(layer->backs, 2);
    EXPECT_FALSE(keypad->hasDelegate(layer.get()));
}

// Guards the removal path that runs inside a touch callback: the layer leaves the tree (and,
// having no other owner, dies) while the dispatcher is still walking its handlers.
class SelfRemovingLayer : public Layer {
public:
    static SelfRemovingLayer* create(int* began) {
        auto* layer = new SelfRemovingLayer();
        layer->init();
        layer->m_began = began;
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*) override {
        // The pointer is a member and may go with the layer on the next line, but the counter it
        // points to belongs to the test.
        int* began = m_began;
        removeFromParent();
        ++*began;  // no member is touched after the removal
        return true;
    }

private:
    int* m_began = nullptr;
};

TEST_F(NodeTest, LayerMayRemoveItselfWhileItsTouchIsDispatched) {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    int began = 0;
    RefPtr<Node> root(Node::create());
    {
        // Drains at the end of the block, which leaves root as the sole owner of both layers. In
        // the fixture's pool they would outlive their removal, and the test would not cover a
        // handler that dies during dispatch.
        AutoreleasePool scoped;
        root->addChild(SelfRemovingLayer::create(&began));
        root->addChild(SelfRemovingLayer::create(&began));
    }
    root->onEnter();
    RefPtr<Touch> touch(Touch::create());
    touch->setTouchInfo(1, Vec2(1, 1), Vec2(1, 1));
    dispatcher->dispatch(TouchPhase::Began, {touch.get()});
    // The layer that claimed this touch is gone by now, so the dispatcher must not call it for the
    // end.
    dispatcher->dispatch(TouchPhase::Ended, {touch.get()});
    EXPECT_EQ(began, 1);  // the first swallowed the touch before leaving
    // The layer added last was asked first and left; the other was never asked and stays. Had the
    // touch gone on to it, began would be 2 and root empty.
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->onExit();
}

}  // namespace
}  // namespace engine
