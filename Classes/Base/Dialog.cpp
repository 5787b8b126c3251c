/*
 * Builds a modal question box and carries a tap through to the callback. The dialog itself is the
 * dark full-window layer, and a content layer inside it holds the background, which in turn holds
 * the texts and the button menu, so scaling the content layer moves the whole box at once. A tap
 * reaches onClick, which locks the menu, reads the button's marker and shrinks the box. When the
 * shrinking ends, onBack or dismiss removes the dialog and reports the answer.
 */
#include "Classes/Base/Dialog.h"

#include <cstdint>

#include "Classes/Base/KHelper.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr engine::Color3B kTextColor{255, 255, 218};
constexpr const char* kButtonFont = "fonts/Marker Felt.ttf";
// Used for both the pop-in and the pop-out, so an answer reaches the callback about 0.3 seconds
// after the tap.
constexpr float kPopSeconds = 0.3f;

}  // namespace

Dialog* Dialog::create(const engine::Size& dialogSize, void* userData, int buttonCount) {
    return engine::createdOrNull(new Dialog(), &Dialog::initWithSize, dialogSize, userData,
                                 buttonCount);
}

engine::MenuItemSprite* Dialog::makeButton(const std::string& fileName, int marker,
                                           engine::Label*& label) {
    engine::MenuItemSprite* button = KHelper::menuItemSprite(fileName);
    button->setCallback([this](engine::Ref* sender) { onClick(sender); });
    // The number itself is stored in the pointer, not the address of anything. onClick casts it
    // back the same way, and it must never be dereferenced.
    button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(marker)));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = button->getContentSize();
    // Handed back through the reference parameter so that the caller's member can set the text
    // later. The label is as large as the button, which lets the centre alignment work across the
    // whole picture.
    label = engine::Label::create("", kButtonFont, 30, size, engine::TextHAlignment::Center,
                                  engine::TextVAlignment::Center);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    label->setColor(kTextColor);
    button->addChild(label);
    return button;
}

bool Dialog::initWithSize(const engine::Size& dialogSize, void* userData, int buttonCount) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The base layer has to be set up before children are added. On failure nothing has been built
    // yet, and create gets false.
    if (!initWithColor(engine::Color4B{0, 0, 0, 150}, window.width, window.height)) {
        return false;
    }
    m_dialogSize = dialogSize;
    m_userData = userData;
    m_buttonCount = buttonCount;
    setTouchEnabled(true);
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_contentLayer = engine::LayerColor::create(engine::Color4B{0, 0, 0, 0}, dialogSize.width,
                                                dialogSize.height);
    m_contentLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_contentLayer->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    // Starts at a tenth of full size. The ScaleTo at the end of this method grows it to 1.0.
    m_contentLayer->setScale(0.1f);
    addChild(m_contentLayer);

    engine::Sprite* background = engine::Sprite::create("dialog_bg.png");
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    background->setPosition(dialogSize.width * 0.5f, dialogSize.height * 0.5f);
    if (background->getContentSize().width <= 0.0f || background->getContentSize().height <= 0.0f) {
        // The picture could not be loaded (its loader said so): lay the box out on the size it
        // was asked for, so that the buttons and the text stay on the screen.
        background->setContentSize(dialogSize);
    }
    m_contentLayer->addChild(background);

    m_titleLabel = engine::Label::create("", kButtonFont, 40);
    // Measured on the background's height, so it has to come after the fallback size above. With a
    // fallback height of 400 the title sits at 360.
    m_titleLabel->setPosition(dialogSize.width * 0.5f, background->getContentSize().height * 0.9f);
    background->addChild(m_titleLabel);

    m_contentLabel = engine::Label::create(
        "", "Helvetica-Bold", 30, engine::Size(dialogSize.width * 0.7f, dialogSize.height * 0.8f));
    // Anchored at the middle of its top edge, so longer text grows downwards from the point
    // refreshPosition sets and does not run up into the title.
    m_contentLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    m_contentLabel->setColor(kTextColor);
    background->addChild(m_contentLabel);

    m_positiveButton = makeButton("dialog_btn_positive.png", POSITIVE_MARKER, m_positiveLabel);
    // With a single button the negative button and its label stay null, which is why
    // setNegativeBtnText checks before using the label.
    if (buttonCount == 1) {
        m_buttonMenu = engine::Menu::create(m_positiveButton);
    } else {
        m_negativeButton = makeButton("dialog_btn_negative.png", NEGATIVE_MARKER, m_negativeLabel);
        m_buttonMenu = engine::Menu::create(m_positiveButton, m_negativeButton);
    }
    m_buttonMenu->alignItemsHorizontallyWithPadding(50);
    m_buttonMenu->setPosition(dialogSize.width * 0.5f, dialogSize.height * 0.3f);
    m_buttonMenu->setHandlerPriority(TOUCH_PRIORITY);
    background->addChild(m_buttonMenu);

    m_contentLayer->runAction(engine::ScaleTo::create(kPopSeconds, 1.0f));
    // Needs the title and content labels to exist already. Each later change of either text calls
    // it again.
    refreshPosition();
    return true;
}

bool Dialog::onTouchBegan(engine::Touch*) {
    return true;
}

void Dialog::setContentText(const std::string& text) {
    m_contentLabel->setString(text);
    refreshPosition();
}

void Dialog::setTitleText(const std::string& text) {
    m_titleLabel->setString(text);
    refreshPosition();
}

void Dialog::setPositiveBtnText(const std::string& text) {
    m_positiveLabel->setString(text);
}

void Dialog::setNegativeBtnText(const std::string& text) {
    if (m_negativeLabel) {
        m_negativeLabel->setString(text);
    }
}

void Dialog::refreshPosition() {
    // Worked in double and stored as float, as the layout was measured.
    const double x = static_cast<double>(m_dialogSize.width) * 0.5;
    // The title's current height is taken off, so a taller title pushes the question down. For a
    // dialog 500 high and a title 50 high, y is 450 - 50 = 400.
    const double y = static_cast<double>(m_dialogSize.height) * 0.9 -
                     static_cast<double>(m_titleLabel->getContentSize().height);
    m_contentLabel->setPosition(static_cast<float>(x), static_cast<float>(y));
}

void Dialog::onClick(engine::Ref* sender) {
    if (!m_buttonMenu->isEnabled()) {
        return;
    }
    // Disabled before the animation starts and not enabled again, so the check above turns away
    // any further click and only one ending can run.
    m_buttonMenu->setEnabled(false);
    auto* button = dynamic_cast<engine::Node*>(sender);
    const intptr_t marker = button ? reinterpret_cast<intptr_t>(button->getUserData()) : 0;
    // Only NEGATIVE_MARKER leads to dismiss. Any other value, including the 0 used when the sender
    // is not a node, takes the positive path.
    const bool negative = marker == NEGATIVE_MARKER;
    // The choice is captured by value because the lambda runs after this method has returned. The
    // sequence shrinks the box first and only then ends the dialog.
    m_contentLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(kPopSeconds, 0.01f),
                                                       engine::CallFunc::create([this, negative] {
                                                           if (negative) {
                                                               dismiss();
                                                           } else {
                                                               onBack();
                                                           }
                                                       })));
}

void Dialog::onBack() {
    // Removing the dialog may drop its last reference; it must live to tell the callback.
    engine::RefPtr<Dialog> keep(this);
    // Removal comes before the callback, so the callback finds the dialog already gone from the
    // screen and can put up another one.
    removeFromParentAndCleanup(true);
    if (m_callback) {
        m_callback->onPositiveClick(m_userData);
    }
}

void Dialog::dismiss() {
    // Needed for the same reason as in onBack: m_callback and m_userData are still read after the
    // removal.
    engine::RefPtr<Dialog> keep(this);
    setTouchEnabled(false);
    removeFromParentAndCleanup(true);
    if (m_callback) {
        m_callback->onNegativeClick(m_userData);
    }
}
