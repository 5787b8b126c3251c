/*
 * Builds a text label and a full-width colour band sized to fit it, places the band low on the
 * screen and schedules its own removal. The label comes first because the band's height depends on
 * the wrapped text.
 */
#include "Classes/crossplatformapi/desktop/AlertToast.h"

#include "Classes/crossplatformapi/desktop/TextSprite.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kPadding = 24.0f;
// Centre of the band, as a fraction of the visible height from the bottom.
constexpr float kHeightFraction = 0.25f;
}  // namespace

AlertToast* AlertToast::create(const std::string& text) {
    return engine::createdOrNull(new AlertToast(), &AlertToast::initWithText, text);
}

bool AlertToast::initWithText(const std::string& text) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // Leaves twice the padding on each side: a visible width of 1080 gives 1080 - 96 = 984 for the
    // text.
    const float maxTextWidth = visible.width - 4 * kPadding;

    engine::Sprite* label = createTextSprite(text, FONT_SIZE, maxTextWidth);
    const float textHeight = label->getContentSize().height;
    const float bandHeight = textHeight + 2 * kPadding;
    if (!initWithColor(engine::Color4B{30, 30, 30, 220}, visible.width, bandHeight)) {
        return false;
    }
    const engine::Vec2 origin = director->getVisibleOrigin();
    // Half the band is subtracted to put its centre at the fraction. With a visible height of 1920
    // and a band of 100, the lower edge is at 480 - 50 = 430 above the origin.
    setPosition(origin.x, origin.y + visible.height * kHeightFraction - bandHeight / 2);

    label->setPosition(visible.width / 2, bandHeight / 2);
    addChild(label);
    scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, DURATION, "AlertToast");
    return true;
}
