/*
 * Builds a dimmed layer the size of the visible area and feeds its touches and frame time to a
 * ParentalGate, which decides when the hold is complete. Touch points are converted to the layer's
 * own space, the one the gate's button rectangle is given in. The layout is made once at creation;
 * after that only the bar's width changes. A completed hold and a tap outside both end in close(),
 * which may drop the last reference to the layer.
 */
#include "Classes/crossplatformapi/desktop/ParentalGateLayer.h"

#include "Classes/crossplatformapi/desktop/TextSprite.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kBarHeight = 24.0f;
constexpr float kBarGap = 32.0f;
constexpr float kTextGap = 60.0f;
}  // namespace

ParentalGateLayer* ParentalGateLayer::create(std::function<void()> onPassed) {
    auto* layer = new ParentalGateLayer();
    if (!layer->initWithCallback(std::move(onPassed))) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ParentalGateLayer::initWithCallback(std::function<void()> onPassed) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (!initWithColor(engine::Color4B{0, 0, 0, 170}, visible.width, visible.height)) {
        return false;
    }
    setPosition(director->getVisibleOrigin());
    m_onPassed = std::move(onPassed);

    // The other positions build on this corner: in a 1024 by 768 area it is (392, 264), which puts
    // the title at y 564, the track at 208 and the closing hint at 148.
    const engine::Vec2 corner((visible.width - BUTTON_SIZE) / 2,
                              (visible.height - BUTTON_SIZE) / 2);
    m_button =
        engine::LayerColor::create(engine::Color4B{40, 110, 200, 255}, BUTTON_SIZE, BUTTON_SIZE);
    m_button->setPosition(corner);
    addChild(m_button);
    engine::Sprite* hint = createTextSprite("Hold for\n3 seconds", 36, BUTTON_SIZE);
    hint->setPosition(BUTTON_SIZE / 2, BUTTON_SIZE / 2);
    m_button->addChild(hint);
    engine::Sprite* title = createTextSprite("For grown-ups", 48, visible.width);
    title->setPosition(visible.width / 2, corner.y + BUTTON_SIZE + kTextGap);
    addChild(title);
    auto* track =
        engine::LayerColor::create(engine::Color4B{90, 90, 90, 255}, BUTTON_SIZE, kBarHeight);
    track->setPosition(corner.x, corner.y - kBarGap - kBarHeight);
    addChild(track);
    m_bar = engine::LayerColor::create(engine::Color4B{80, 200, 90, 255}, 0.0f, kBarHeight);
    m_bar->setPosition(track->getPosition());
    addChild(m_bar);
    engine::Sprite* closeHint = createTextSprite("Tap outside to close", 28, visible.width);
    closeHint->setPosition(visible.width / 2, track->getPosition().y - kTextGap);
    addChild(closeHint);

    m_gate = std::make_unique<ParentalGate>(
        engine::Rect(corner, engine::Size(BUTTON_SIZE, BUTTON_SIZE)));
    // Closing comes first, so onPassed finds the gate already out of the scene; it is called
    // through a local copy that does not depend on the layer's life.
    m_gate->setPassedCallback([this] {
        auto onPassed = m_onPassed;
        close();
        if (onPassed) {
            onPassed();
        }
    });

    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

bool ParentalGateLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    // A touch is marked for dismissal only if it began off the button while no finger was holding.
    // A finger that starts on the button and slides off therefore ends the hold without closing
    // the layer.
    if (!m_gate->touchBegan(touch->getID(), point) && !m_gate->isHolding() &&
        !m_gate->getButtonRect().containsPoint(point)) {
        m_dismissTouch = touch->getID();
    }
    // Every touch is claimed so that nothing under the gate sees it.
    return true;
}

void ParentalGateLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    m_gate->touchMoved(touch->getID(), convertTouchToNodeSpace(touch));
}

void ParentalGateLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Closing drops the parent's reference; the layer must outlive this call.
    engine::RefPtr<ParentalGateLayer> self(this);
    m_gate->touchEnded(touch->getID());
    if (touch->getID() == m_dismissTouch) {
        m_dismissTouch = -1;
        close();
    }
}

void ParentalGateLayer::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    m_gate->touchCancelled(touch->getID());
    if (touch->getID() == m_dismissTouch) {
        // A cancelled touch loses its mark without closing the layer: only a real lift counts as
        // the tap.
        m_dismissTouch = -1;
    }
}

void ParentalGateLayer::update(float dt) {
    // Passing closes the layer from inside the gate's update.
    engine::RefPtr<ParentalGateLayer> self(this);
    m_gate->update(dt);
    if (m_bar && !m_gate->isPassed()) {
        // After 1.5 of 3 seconds this is 240 * 0.5 = 120; a released hold brings it back to 0 on
        // the next update.
        m_bar->changeWidth(BUTTON_SIZE * m_gate->getProgress());
    }
}

engine::Rect ParentalGateLayer::getButtonWorldRect() const {
    const engine::Rect local = m_gate->getButtonRect();
    const engine::Vec2 origin = convertToWorldSpace(local.origin);
    // The size is the distance between two converted corners, so scaling is included; the result
    // assumes an unrotated layer.
    const engine::Vec2 far = convertToWorldSpace(
        engine::Vec2(local.origin.x + local.size.width, local.origin.y + local.size.height));
    return engine::Rect(origin, engine::Size(far.x - origin.x, far.y - origin.y));
}

void ParentalGateLayer::close() {
    unscheduleUpdate();
    if (getParent()) {
        removeFromParentAndCleanup(true);
    }
}
