#include "Classes/scribble/DrawLayer.h"

#include <GLES2/gl2.h>

#include "Classes/scribble/DrawLayerDelegate.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Notifications.h"
#include "engine/input/Touch.h"
#include "engine/io/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kTouchPriority = -1;
constexpr int kCanvasZOrder = 0;
constexpr int kCursorZOrder = 1;
// Far beyond any screen: a jump this long is bad input, not a stroke worth a million stamps.
constexpr float kLongestSegment = 65536.0f;

// A brush that adds nothing of itself (the eraser) leaves an empty canvas empty: not drawn, so
// that the canvas goes on holding nothing.
bool changesNothing(const engine::Sprite* brush, const engine::RenderTexture* canvas) {
    return !canvas->holdsSomething() && brush->getBlendFunc().src == GL_ZERO;
}

}  // namespace

DrawLayer* DrawLayer::create() {
    return engine::createdOrNull(new DrawLayer(), &DrawLayer::init);
}

DrawLayer::~DrawLayer() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    m_delegate = nullptr;
}

bool DrawLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size size = getContentSize();
    m_canvas =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!m_canvas) {
        return false;
    }
    // The layer, not the canvas, decides what happens to the picture on the way to and from the
    // background (keepCanvas, restoreCanvas), so the canvas's own handling is switched off and
    // the screen is read back once, not twice.
    auto& center = engine::NotificationCenter::getInstance();
    center.removeObserver(m_canvas, engine::kComeToBackground);
    center.removeObserver(m_canvas, engine::kComeToForeground);
    center.addObserver(
        this, [this](engine::Ref*) { keepCanvas(); }, engine::kComeToBackground);
    center.addObserver(
        this, [this](engine::Ref*) { restoreCanvas(); }, engine::kComeToForeground);
    m_canvas->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_canvas->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_canvas, kCanvasZOrder);

    m_drawType = kDarwTypeNone;
    setPenBrush("pen_brush_1.png");
    setEarser("pen_brush_3.png");
    m_color = engine::Color4B{0, 0, 0, 255};

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    m_delegate = nullptr;
    return true;
}

void DrawLayer::setPenBrush(const std::string& name) {
    m_penBrush = nullptr;
    engine::RefPtr<engine::Sprite> brush(engine::Sprite::create(name));
    brush->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    brush->setOpacity(255);
    m_penBrush = brush;
}

void DrawLayer::setEarser(const std::string& name) {
    m_eraserBrush = nullptr;
    engine::RefPtr<engine::Sprite> brush(engine::Sprite::create(name));
    // Destination times (1 - brush alpha), colour and alpha alike: the paint fades out under
    // the brush and nothing of the brush itself is left.
    brush->setBlendFunc(engine::BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
    m_eraserBrush = brush;
}

engine::Vec2 DrawLayer::canvasPoint(engine::RenderTexture* canvas,
                                    const engine::Vec2& world) const {
    // The display sprite shows the canvas flipped, so its node space runs top-down. While the
    // layer sits unscaled at the origin (as the show screen places it) this is the world point.
    engine::Sprite* display = canvas->getSprite();
    if (!display) {
        return world;
    }
    engine::Vec2 p = display->convertToNodeSpace(world);
    p.y = display->getContentSize().height - p.y;
    return p;
}

void DrawLayer::draw(engine::Sprite* brush, engine::RenderTexture* canvas,
                     const engine::Vec2& point) {
    if (!brush || !canvas || changesNothing(brush, canvas)) {
        return;
    }
    canvas->begin();
    brush->setPosition(canvasPoint(canvas, point));
    brush->visit();
    canvas->end();
}

void DrawLayer::draw(engine::Sprite* brush, engine::RenderTexture* canvas, const engine::Vec2& from,
                     const engine::Vec2& to) {
    if (!brush || !canvas || changesNothing(brush, canvas)) {
        return;
    }
    const float distance = from.distance(to);
    // Also keeps NaN and infinite input out of the integer conversion.
    if (!(distance >= 1.0f && distance <= kLongestSegment)) {
        return;
    }
    const int count = static_cast<int>(distance);
    const engine::Vec2 a = canvasPoint(canvas, from);
    const engine::Vec2 b = canvasPoint(canvas, to);
    canvas->begin();
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / distance;
        brush->setPosition(a + (b - a) * t);
        brush->visit();
    }
    canvas->end();
}

void DrawLayer::keepCanvas() {
    if (!m_canvas->holdsSomething()) {
        m_keptCanvas = nullptr;
        return;
    }
    m_keptCanvas = m_canvas->readImage();
}

void DrawLayer::restoreCanvas() {
    // Re-created even without a copy (a foreground with no background before it): a frame
    // buffer of a lost context takes no drawing and only raises GL errors.
    m_canvas->recreate();
    if (m_keptCanvas) {
        m_canvas->restoreFromImage(m_keptCanvas.get());
        m_keptCanvas = nullptr;
    }
}

bool DrawLayer::isStrokeTouch(const engine::Touch* touch) const {
    return m_stroking && touch && touch->getID() == m_strokeTouchId;
}

bool DrawLayer::onTouchBegan(engine::Touch* touch) {
    if (!touch || m_stroking) {
        // A second finger is kept from what lies below but does not draw: two strokes at once
        // would share one cursor and one start/end pair.
        return true;
    }
    const engine::Vec2 point = touch->getLocation();
    removeCursor();
    switch (m_drawType) {
        case kDarwTypePen:
            m_penBrush->setColor(engine::Color3B{m_color.r, m_color.g, m_color.b});
            draw(m_penBrush.get(), m_canvas, point);
            m_cursor = engine::Sprite::create("pen_1.png");
            m_cursor->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            break;
        case kDarwTypeEraser:
            draw(m_eraserBrush.get(), m_canvas, point);
            m_cursor = engine::Sprite::create("eraser1.png");
            m_cursor->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            break;
        default:
            break;
    }
    if (m_cursor) {
        m_cursor->setPosition(point);
        addChild(m_cursor, kCursorZOrder);
    }
    m_stroking = true;
    m_strokeTouchId = touch->getID();
    if (m_delegate) {
        m_delegate->drawLayerStartDraw();
    }
    m_lastPoint = point;
    return true;
}

void DrawLayer::onTouchMoved(engine::Touch* touch) {
    if (!isStrokeTouch(touch)) {
        return;
    }
    const engine::Vec2 point = touch->getLocation();
    if (m_cursor) {
        m_cursor->setPosition(point);
    }
    switch (m_drawType) {
        case kDarwTypePen:
            draw(m_penBrush.get(), m_canvas, m_lastPoint, point);
            break;
        case kDarwTypeEraser:
            draw(m_eraserBrush.get(), m_canvas, m_lastPoint, point);
            break;
        default:
            break;
    }
    m_lastPoint = point;
}

void DrawLayer::onTouchEnded(engine::Touch* touch) {
    if (isStrokeTouch(touch)) {
        endStroke();
    }
}

void DrawLayer::onTouchCancelled(engine::Touch* touch) {
    if (isStrokeTouch(touch)) {
        endStroke();
    }
}

void DrawLayer::onExit() {
    // The dispatcher forgets this layer's touches as it exits, so the finger's end would never
    // arrive: close the stroke now, or the owner would wait for an end that never comes.
    if (m_stroking) {
        endStroke();
    }
    Layer::onExit();
}

void DrawLayer::endStroke() {
    m_stroking = false;
    removeCursor();
    if (m_delegate) {
        m_delegate->drawLayerEndDraw();
    }
}

void DrawLayer::removeCursor() {
    if (m_cursor) {
        m_cursor->removeFromParentAndCleanup(true);
        m_cursor = nullptr;
    }
}
