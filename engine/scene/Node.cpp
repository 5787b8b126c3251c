#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/GLProgram.h"

namespace engine {

namespace {

// Ties between equal z-orders are broken by this counter, so sorting is deterministic even
// though std::sort is not stable.
unsigned long s_nextOrderOfArrival = 1;

const char* const UPDATE_KEY = "Node::update";

}  // namespace

Node* Node::create() {
    return createdEvenIfEmpty(new Node(), &Node::init);
}

Node::Node() = default;

Node::~Node() {
    // Timers and actions name this node as their target; withdraw them before it is gone.
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionManager()->removeAllActionsFromTarget(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    ENGINE_ASSERT(child != nullptr, "Node::addChild: child must not be null");
    if (!child) {
        return;
    }
    addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    ENGINE_ASSERT(child != nullptr, "Node::addChild: child must not be null");
    if (!child) {
        return;
    }
    ENGINE_ASSERT(child->m_parent == nullptr, "Node::addChild: child already has a parent");
    ENGINE_ASSERT(child != this, "Node::addChild: a node cannot be its own child");
    if (child->m_parent != nullptr || child == this) {
        return;
    }
    child->m_tag = tag;
    insertChild(child, localZOrder);
    if (m_running) {
        RefPtr<Node> keep(child);
        child->onEnter();
        // Its enter may have removed it again, or taken this node out of the tree.
        if (m_running && child->m_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = s_nextOrderOfArrival++;
    // The newest arrival goes after every child of its z-order, keeping the list sorted.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), localZOrder,
                               [](int z, const Node* other) { return z < other->m_localZOrder; });
    m_children.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        return;
    }
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        detachChild(static_cast<size_t>(it - m_children.begin()), cleanup);
    }
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = m_children[index];
    // Exit callbacks may change the children, so the child is looked up again afterwards.
    child->retain();
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end() && child->m_parent == this) {
        m_children.erase(it);
        child->m_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // No child with the tag is not an error: callers remove what may or may not be there.
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) {
        detachChild(m_children.size() - 1, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::sortAllChildren() {
    if (!m_childrenOrderDirty) {
        return;
    }
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenOrderDirty = false;
}

void Node::reorderChild(Node* child, int localZOrder) {
    ENGINE_ASSERT(child != nullptr && child->m_parent == this,
                  "Node::reorderChild: not a child of this node");
    if (child && child->m_parent == this) {
        child->m_localZOrder = localZOrder;
        m_childrenOrderDirty = true;
        sortAllChildren();
    }
}

void Node::setLocalZOrder(int localZOrder) {
    if (m_parent) {
        m_parent->reorderChild(this, localZOrder);
    } else {
        m_localZOrder = localZOrder;
    }
}

void Node::setPosition(const Vec2& position) {
    m_position = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

void Node::setScaleX(float scaleX) {
    m_scaleX = scaleX;
}

void Node::setScaleY(float scaleY) {
    m_scaleY = scaleY;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
}

void Node::setUserObject(Ref* object) {
    m_userObject = object;
}

AffineTransform Node::getNodeToParentTransform() const {
    // position · rotation · scale · (−anchor): the anchor point lands on the position.
    float cosR = 1.0f;
    float sinR = 0.0f;
    if (m_rotation != 0.0f) {
        const float radians = m_rotation * std::numbers::pi_v<float> / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    AffineTransform t;
    // Clockwise for positive angles, in a y-up space.
    t.a = cosR * m_scaleX;
    t.b = -sinR * m_scaleX;
    t.c = sinR * m_scaleY;
    t.d = cosR * m_scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    t.tx = m_position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = m_position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2(), m_contentSize));
}

namespace {

// Enter and exit callbacks may add or remove children; iterate over a retained copy.
template <typename Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn fn) {
    std::vector<RefPtr<Node>> copy(children.begin(), children.end());
    for (Node* child : copy) {
        fn(child);
    }
}

}  // namespace

void Node::onEnter() {
    m_running = true;
    sortAllChildren();
    // A child's enter may remove a later sibling, or take this node out of the tree (which
    // exits it): a child that is no longer here, or a node that no longer runs, enters no more,
    // so nothing outside the running tree runs or takes touches.
    forEachChildSafely(m_children, [this](Node* child) {
        if (m_running && child->m_parent == this) {
            child->onEnter();
        }
    });
    if (m_running) {
        resume();
    }
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(m_children, [this](Node* child) {
        if (child->m_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(m_children, [this](Node* child) {
        if (child->m_parent == this) {
            child->onExitTransitionDidStart();
        }
    });
}

void Node::onExit() {
    pause();
    m_running = false;
    forEachChildSafely(m_children, [](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(m_children, [](Node* child) { child->cleanup(); });
}

void Node::visit(const AffineTransform& parentToWorld) {
    if (!m_visible) {
        return;
    }
    visitChildrenAndDraw(parentToWorld.concat(getNodeToParentTransform()));
}

void Node::visit() {
    visit(m_parent ? m_parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
}

void Node::visitChildrenAndDraw(const AffineTransform& nodeToWorld) {
    sortAllChildren();
    // Indexing, not iterators: a draw may add or remove children. The child is held while it is
    // visited because its own draw may remove it (its parent then holds it no more), and the
    // walk goes on after wherever the child now is, so its siblings are not skipped.
    auto visitChildAt = [&](size_t index) {
        RefPtr<Node> child(m_children[index]);
        child->visit(nodeToWorld);
        if (index < m_children.size() && m_children[index] == child.get()) {
            return index + 1;
        }
        auto it = std::find(m_children.begin(), m_children.end(), child.get());
        return it == m_children.end() ? index : static_cast<size_t>(it - m_children.begin()) + 1;
    };
    size_t i = 0;
    while (i < m_children.size() && m_children[i]->m_localZOrder < 0) {
        i = visitChildAt(i);
    }
    draw(nodeToWorld);
    while (i < m_children.size()) {
        i = visitChildAt(i);
    }
}

void Node::draw(const AffineTransform&) {}

void Node::setGLProgram(GLProgram* program) {
    m_glProgram = program;
}

Action* Node::runAction(Action* action) {
    ENGINE_ASSERT(action != nullptr, "Node::runAction: action must not be null");
    if (action) {
        Director::getInstance()->getActionManager()->addAction(action, this, !m_running);
    }
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) {
        Director::getInstance()->getActionManager()->removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(const SchedulerCallback& callback, const std::string& key) {
    schedule(callback, key, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(const SchedulerCallback& callback, const std::string& key, float interval) {
    schedule(callback, key, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(const SchedulerCallback& callback, const std::string& key, float interval,
                    unsigned int repeat, float delay) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                      !m_running, key);
}

void Node::scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key) {
    // A timer with interval 0 fires every frame regardless of delay; the interval carries it.
    schedule(callback, key, delay, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, UPDATE_KEY);
}

void Node::unscheduleUpdate() {
    unschedule(UPDATE_KEY);
}

void Node::update(float) {}

void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
}

}  // namespace engine
