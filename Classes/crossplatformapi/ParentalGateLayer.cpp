/*
 * Puts a ParentalGate on the screen and turns touches into its digits. openOverRunningScene()
 * builds the layer and adds it to the scene; key presses then go through pressDigit() to the gate,
 * and the state it returns decides whether the labels are refreshed or the layer leaves. A right
 * answer, the last wrong one, the close button, a tap outside and the back key all end in close(),
 * which takes the layer out of its parent. That happens inside the layer's own callbacks, so they
 * first hold a reference to it. The last gate and the back key route are shared by successive
 * gates.
 */
#include "Classes/crossplatformapi/ParentalGateLayer.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/FontTable.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kTag = "gate";
constexpr const char* kBoardPicture = "select_board.png";
constexpr const char* kKeyPicture = "blue.png";
constexpr const char* kClosePicture = "close.png";
constexpr const char* kTitleFont = "fonts/Marker Felt.ttf";
// Room kept above and below the board for the closing hint.
constexpr float kMargin = 70.0f;
const engine::Color3B kInk{74, 46, 32};
const engine::Color3B kPressed{170, 170, 170};

// Places on the board (its picture is 640 x 840), origin at its bottom left.
constexpr float kCentreX = 320.0f;
constexpr float kTitleY = 780.0f;
constexpr float kAskY = 724.0f;
constexpr float kQuestionY = 650.0f;
constexpr float kQuestionWidth = 540.0f;
constexpr float kEnteredY = 556.0f;
constexpr float kKeyPitch = 120.0f;
constexpr float kTopKeyRowY = 450.0f;
const engine::Vec2 kClosePlace(596.0f, 796.0f);

constexpr const char* kAskText = "Type this number:";
constexpr const char* kAskAgainText = "Not that one. Type this number:";

// The last answer asked, so that the next gate asks another.
int s_previousAnswer = 0;

// The last gate opened, kept after it closes; it is open while it is in the running scene.
// Never destroyed: a reference released at exit would outlive the GL context.
engine::RefPtr<ParentalGateLayer>& lastGate() {
    static auto* gate = new engine::RefPtr<ParentalGateLayer>();
    return *gate;
}

// Made on first use and never destroyed, so a layer that leaves the scene late in shutdown can
// still test and call it.
std::function<void(engine::Ref*, bool)>& backKeyRoute() {
    static auto* route = new std::function<void(engine::Ref*, bool)>();
    return *route;
}

// Keys 1 to 9 in rows from the top as on a phone's pad, 0 alone under 8.
engine::Vec2 keyPlace(int digit) {
    if (digit == 0) {
        // Three pitches below the top row: 450 - 3 * 120 = 90.
        return {kCentreX, kTopKeyRowY - 3 * kKeyPitch};
    }
    // Digit 6 gives row 5 / 3 = 1 and column 5 % 3 = 2, so its key sits at x = 320 + 120 = 440, y
    // = 450 - 120 = 330.
    const int row = (digit - 1) / 3;
    const int column = (digit - 1) % 3;
    return {kCentreX + (column - 1) * kKeyPitch, kTopKeyRowY - row * kKeyPitch};
}

engine::Label* inkLabel(const std::string& text, const std::string& font, float size) {
    engine::Label* label = engine::Label::create(text, font, size);
    label->setColor(kInk);
    return label;
}

// A picture button: the picture, darker while pressed.
engine::MenuItemSprite* pictureButton(const char* picture, const engine::MenuCallback& callback) {
    // Two sprites of one picture, since the darker colour is set on the sprite and must not show
    // on the normal state.
    engine::Sprite* normal = engine::Sprite::create(picture);
    engine::Sprite* pressed = engine::Sprite::create(picture);
    pressed->setColor(kPressed);
    return engine::MenuItemSprite::create(normal, pressed, callback);
}

engine::Rect worldRect(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    const engine::Rect box = node->getBoundingBox();
    if (!parent) {
        return box;
    }
    // Converts two opposite corners rather than the size, so the scale of the board counts: at
    // scale 0.5 a box 100 wide comes out 50 wide. Two corners are enough only while no ancestor is
    // rotated.
    const engine::Vec2 origin = parent->convertToWorldSpace(box.origin);
    const engine::Vec2 far = parent->convertToWorldSpace(
        engine::Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height));
    return engine::Rect(origin, engine::Size(far.x - origin.x, far.y - origin.y));
}

engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Rect r = worldRect(node);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

}  // namespace

bool ParentalGateLayer::openOverRunningScene(std::function<void()> onPassed) {
    if (getOpenGate()) {
        return false;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        ENGINE_LOG_ERROR(kTag, "no running scene to show the gate over");
        return false;
    }
    ParentalGateLayer* gate = create(std::move(onPassed));
    if (!gate) {
        return false;
    }
    // Replaces the reference to the gate shown before. Until this point that closed layer was
    // kept, together with its onPassed callback and whatever the callback had captured.
    lastGate() = gate;
    scene->addChild(gate, Z_ORDER);
    return true;
}

ParentalGateLayer* ParentalGateLayer::getOpenGate() {
    ParentalGateLayer* gate = lastGate().get();
    // The kept reference makes it valid to ask a gate that has already left its scene. The pointer
    // returned is borrowed; a caller that may close the gate needs its own reference.
    return gate && gate->isRunning() ? gate : nullptr;
}

void ParentalGateLayer::setBackKeyRoute(std::function<void(engine::Ref*, bool)> route) {
    backKeyRoute() = std::move(route);
}

ParentalGateLayer* ParentalGateLayer::create(std::function<void()> onPassed) {
    return engine::createdOrNull(new ParentalGateLayer(), &ParentalGateLayer::initWithCallback,
                                 std::move(onPassed));
}

bool ParentalGateLayer::initWithCallback(std::function<void()> onPassed) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (!initWithColor(engine::Color4B{0, 0, 0, 170}, visible.width, visible.height)) {
        return false;
    }
    // The layer is as large as the visible area and starts at its origin, so the positions of its
    // children are counted from the visible corner, not from the corner of the design area.
    setPosition(director->getVisibleOrigin());
    m_onPassed = std::move(onPassed);
    // Must come before buildBoard(), which reads the question and the answer's length from the
    // gate.
    m_gate.emplace(engine::Random::shared(), s_previousAnswer);
    s_previousAnswer = m_gate->getAnswer();
    buildBoard(visible);

    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    ENGINE_LOG_DEBUG(kTag, "asking for a number in words");
    return true;
}

void ParentalGateLayer::buildBoard(const engine::Size& visible) {
    m_board = engine::Sprite::create(kBoardPicture);
    const engine::Size board = m_board->getContentSize();
    // Whole on any screen the design area fits onto, with room for the hint below it.
    float scale = 1.0f;
    // A picture without a size keeps scale 1 instead of dividing by zero. In a visible area of 960
    // x 640 the height decides: (640 - 2 * 70) / 840 is about 0.6, while the width would allow
    // 1.5. The board is never enlarged, and the floor of 0.1 keeps the scale positive on very low
    // screens.
    if (board.width > 0 && board.height > 0) {
        scale = std::min(
            {1.0f, (visible.height - 2 * kMargin) / board.height, visible.width / board.width});
    }
    m_board->setScale(std::max(scale, 0.1f));
    m_board->setPosition(visible.width / 2, visible.height / 2);
    addChild(m_board);

    engine::Label* title = inkLabel("For grown-ups", kTitleFont, 48);
    title->setPosition(kCentreX, kTitleY);
    m_board->addChild(title);
    m_ask = inkLabel(kAskText, engine::FontTable::DEFAULT_FONT_FILE, 30);
    m_ask->setPosition(kCentreX, kAskY);
    m_board->addChild(m_ask);
    m_question =
        engine::Label::create(m_gate->getQuestion(), engine::FontTable::DEFAULT_FONT_FILE, 44,
                              engine::Size(kQuestionWidth, 0), engine::TextHAlignment::Center);
    m_question->setColor(kInk);
    m_question->setPosition(kCentreX, kQuestionY);
    m_board->addChild(m_question);
    m_entered = inkLabel("", kTitleFont, 56);
    m_entered->setPosition(kCentreX, kEnteredY);
    m_board->addChild(m_entered);
    showEntered();

    engine::Menu* pad = engine::Menu::create();
    // Lays the pad's origin on the board's, so that keyPlace() and kClosePlace hold as places on
    // the board.
    pad->setPosition(0, 0);
    // The layer claims each touch it is offered, so a pad asked after it would never get one.
    pad->setHandlerPriority(TOUCH_PRIORITY - 1);
    for (int digit = 0; digit <= 9; ++digit) {
        // Captures a plain pointer on purpose: the layer owns the key through the board and the
        // pad, and a counted reference here would close a cycle that keeps them all alive.
        engine::MenuItemSprite* key =
            pictureButton(kKeyPicture, [this, digit](engine::Ref*) { pressDigit(digit); });
        key->setPosition(keyPlace(digit));
        engine::Label* face = inkLabel(std::to_string(digit), kTitleFont, 52);
        face->setPosition(key->getContentSize().width / 2, key->getContentSize().height / 2);
        key->addChild(face, 1);
        pad->addChild(key);
        m_keys[digit] = key;
    }
    m_close = pictureButton(kClosePicture, [this](engine::Ref*) {
        // Closing drops the parent's reference from inside the pad's callback.
        engine::RefPtr<ParentalGateLayer> self(this);
        close("closed");
    });
    m_close->setPosition(kClosePlace);
    pad->addChild(m_close);
    m_board->addChild(pad);

    engine::Label* hint =
        engine::Label::create("Tap outside to close", engine::FontTable::DEFAULT_FONT_FILE, 28);
    // Uses the scaled height, as the hint is a child of the layer and not of the board. In 960 x
    // 640 the board's bottom is at 320 - 250 = 70 and the hint at 35; the minimum of 14 keeps it
    // on the screen when the board reaches further down.
    const float boardBottom = visible.height / 2 - board.height * m_board->getScale() / 2;
    hint->setPosition(visible.width / 2, std::max(boardBottom / 2, 14.0f));
    addChild(hint);
}

void ParentalGateLayer::pressDigit(int digit) {
    // Passing or failing takes the layer out of the scene from inside the pad's callback.
    engine::RefPtr<ParentalGateLayer> self(this);
    // After a wrong answer the gate is still Asking, exactly as after an ordinary digit; only the
    // raised count tells the two apart.
    const int wrongBefore = m_gate->getWrongAnswers();
    switch (m_gate->pressDigit(digit)) {
        case ParentalGate::State::Asking:
            if (m_gate->getWrongAnswers() != wrongBefore) {
                ENGINE_LOG_DEBUG(kTag, "wrong answer; asking another number");
                m_ask->setString(kAskAgainText);
                showQuestion();
            }
            // After a wrong answer the gate has already cleared its digits, so this also turns the
            // row back into blanks.
            showEntered();
            break;
        case ParentalGate::State::Passed: {
            // Run only after close(), so that the callback finds no gate open and may open
            // another; run before it, openOverRunningScene() would return false.
            auto onPassed = m_onPassed;
            close("passed");
            if (onPassed) {
                onPassed();
            }
            break;
        }
        case ParentalGate::State::Closed:
            close("closed after too many wrong answers");
            break;
    }
}

void ParentalGateLayer::showQuestion() {
    m_question->setString(m_gate->getQuestion());
}

void ParentalGateLayer::showEntered() {
    // The digits so far, then a blank for each one still to come: "4 7 _".
    std::string text;
    const std::string& entered = m_gate->getEntered();
    for (size_t i = 0; i < m_gate->getAnswerLength(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += i < entered.size() ? entered[i] : '_';
    }
    m_entered->setString(text);
}

bool ParentalGateLayer::onTouchBegan(engine::Touch* touch) {
    // The pad took the touches on its keys; this sees every other one.
    if (m_dismissTouch < 0 && !worldRect(m_board).containsPoint(touch->getLocation())) {
        // Only remembers the finger; closing waits until it lifts. A second finger outside does
        // not replace the first, and -1 stands for none.
        m_dismissTouch = touch->getID();
    }
    // Every touch is claimed so that nothing under the gate sees it.
    return true;
}

void ParentalGateLayer::onEnter() {
    engine::LayerColor::onEnter();
    // m_routed pairs the two calls: a route installed while the gate is already up gets no false
    // for a true it never saw.
    if (backKeyRoute() && !m_routed) {
        m_routed = true;
        backKeyRoute()(this, true);
    }
}

void ParentalGateLayer::onExit() {
    // The route may hold the last reference but one; the layer must outlive this call.
    engine::RefPtr<ParentalGateLayer> self(this);
    if (m_routed) {
        m_routed = false;
        // The route may have been emptied since onEnter(), and calling an empty std::function
        // throws.
        if (backKeyRoute()) {
            backKeyRoute()(this, false);
        }
    }
    engine::LayerColor::onExit();
}

void ParentalGateLayer::onBackKey() {
    // Leaving the scene takes the back key away from this layer while its handler is still
    // running.
    engine::RefPtr<ParentalGateLayer> self(this);
    close("closed by the back key");
}

void ParentalGateLayer::onTouchEnded(engine::Touch* touch) {
    // Only the finger counts, not where it lifts: one that went down outside and slid onto the
    // board still closes the gate.
    if (touch->getID() == m_dismissTouch) {
        m_dismissTouch = -1;
        // Closing drops the parent's reference; the layer must outlive this call.
        engine::RefPtr<ParentalGateLayer> self(this);
        close("closed from outside the board");
    }
}

void ParentalGateLayer::onTouchCancelled(engine::Touch* touch) {
    if (touch->getID() == m_dismissTouch) {
        // Without this reset onTouchBegan() would go on waiting for the lost finger and ignore
        // later taps outside.
        m_dismissTouch = -1;
    }
}

engine::Vec2 ParentalGateLayer::getKeyWorldCentre(int digit) const {
    // The clamp keeps the index inside m_keys: 12 gives the key of 9, and -1 that of 0.
    return worldCentre(m_keys[std::clamp(digit, 0, 9)]);
}

engine::Vec2 ParentalGateLayer::getCloseWorldCentre() const {
    return worldCentre(m_close);
}

engine::Rect ParentalGateLayer::getQuestionWorldRect() const {
    return worldRect(m_question);
}

engine::Rect ParentalGateLayer::getBoardWorldRect() const {
    return worldRect(m_board);
}

void ParentalGateLayer::close(const char* why) {
    // Changes only a gate that is still asking, so one that was passed stays Passed.
    m_gate->close();
    ENGINE_LOG_DEBUG(kTag, "gate %s", why);
    // A second call, or one on a gate never added to a scene, has nothing to remove. The removal
    // may drop the last reference, so callers hold their own across this call.
    if (getParent()) {
        removeFromParentAndCleanup(true);
    }
}
