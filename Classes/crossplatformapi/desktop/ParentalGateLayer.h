#pragma once

#include <functional>
#include <memory>

#include "Classes/crossplatformapi/desktop/ParentalGate.h"
#include "engine/scene/LayerColor.h"

// A modal layer over the whole screen that keeps every touch from the screens below while it
// is open. It shows one button that a grown-up holds for ParentalGate::HOLD_SECONDS, with a
// bar that fills as it is held; a tap anywhere off the button closes it. It removes itself
// when passed or closed. Needs a GL context (its texts become textures).
class ParentalGateLayer : public engine::LayerColor {
public:
    // Below any menu's priority, so the gate is asked first.
    static constexpr int TOUCH_PRIORITY = -1024;
    static constexpr float BUTTON_SIZE = 240.0f;

    // onPassed runs once the hold is complete, after the layer has left its parent.
    static ParentalGateLayer* create(std::function<void()> onPassed);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    // The button's rectangle in world coordinates (where a touch must be held).
    engine::Rect getButtonWorldRect() const;
    const ParentalGate& getGate() const { return *m_gate; }

protected:
    ParentalGateLayer() = default;

private:
    bool initWithCallback(std::function<void()> onPassed);
    void close();

    std::unique_ptr<ParentalGate> m_gate;
    std::function<void()> m_onPassed;
    engine::LayerColor* m_button = nullptr;
    engine::LayerColor* m_bar = nullptr;
    int m_dismissTouch = -1;
};
