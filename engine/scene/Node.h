#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

class Action;
class GLProgram;
class Touch;

// A node of the scene graph. Children are ordered by local z-order, then by the order in which
// they were added; children with a negative z-order are drawn before the node itself.
//
// A node's actions and timers run on the director's scheduler and action manager. They are
// paused while the node is not running (before its first enter and after exit) and resume on
// enter; cleanup() (done by removal with cleanup) stops them for good. A node that dies is also
// withdrawn from both, so no callback outlives its node.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init();

    // Adding retains the child. A child that already has a parent is refused with an assertion.
    // When this node is running, the child enters at once.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    // Removing a running child makes it exit first; with cleanup its actions and timers stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // The first child with the tag in drawing order, or nullptr.
    Node* getChildByTag(int tag) const;
    // In drawing order.
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    void sortAllChildren();
    void reorderChild(Node* child, int localZOrder);

    // Changing the z-order keeps the node's arrival order among equal z-orders.
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    // Normalised: (0, 0) is the bottom-left corner of the content, (1, 1) the top-right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, positive turns clockwise.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    bool isRunning() const { return m_running; }

    // Not owned.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Retained.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject.get(); }

    // Stored on every node; Sprite, LayerColor and the other drawing nodes draw with them.
    virtual uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    virtual const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color) { m_color = color; }

    // Node space: origin at the bottom-left of the content, before anchor, scale and rotation.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (the box around it when rotated).
    Rect getBoundingBox() const;

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's and its children's actions and timers.
    virtual void cleanup();

    // Draws the subtree with the given transform from the parent's space to the world (the
    // space of the QuadRenderer's current projection). Invisible nodes draw nothing.
    virtual void visit(const AffineTransform& parentToWorld);
    // Draws the subtree under the node's own chain of parents (identity for a parentless node),
    // with the QuadRenderer's current projection; used to draw into a render texture.
    void visit();
    // Draws this node alone; the default draws nothing.
    virtual void draw(const AffineTransform& nodeToWorld);

    // Applies to this node only. A null program means the node's default.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return m_glProgram.get(); }

    // The node's actions run on the director's action manager; paused while not running.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers on the director's scheduler, keyed per node; paused while not running.
    void schedule(const SchedulerCallback& callback, const std::string& key);
    void schedule(const SchedulerCallback& callback, const std::string& key, float interval);
    void schedule(const SchedulerCallback& callback, const std::string& key, float interval,
                  unsigned int repeat, float delay);
    void scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pauses or resumes this node's actions and timers (not its children's).
    void pause();
    void resume();

protected:
    Node();

    // Visits the children below z 0, draws, then the rest: what visit() does once the node's
    // transform is known. Subclasses that draw something other than themselves override visit.
    void visitChildrenAndDraw(const AffineTransform& nodeToWorld);

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;  // each retained
    bool m_childrenOrderDirty = false;
    int m_localZOrder = 0;
    unsigned long m_orderOfArrival = 0;
    int m_tag = -1;
    std::string m_name;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_visible = true;
    bool m_running = false;

    uint8_t m_opacity = 255;
    Color3B m_color;

    void* m_userData = nullptr;
    RefPtr<Ref> m_userObject;
    RefPtr<GLProgram> m_glProgram;
};

}  // namespace engine
