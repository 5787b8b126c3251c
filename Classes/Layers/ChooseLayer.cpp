/*
 * Runs the item chooser from its creation to the pop of its scene. init() builds the background,
 * veil and close button before the item type is known, so the icon grid waits for the first
 * onEnter(). A touch that ends on an icon stores its number and hands over to the delegate, while
 * the close button and back key go through close(). Both ways out share m_closed, which keeps the
 * scene from being popped twice.
 */
#include "Classes/Layers/ChooseLayer.h"

#include <cstdio>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KHelper.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/COM/TSprite.h"
#include "Classes/Layers/ChooseLayerDelegate.h"
#include "Classes/crossplatformapi/Analytics.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr uint8_t kVeilOpacity = 180;
constexpr float kColumnX[3] = {184, 384, 584};
// With three icons to a row, these four rows hold 12, just enough for the clothes, and the five
// hat rows hold 15 for 14 hats. Raising a count in kTypeCounts beyond that needs more rows here,
// or loadAllData() would index past the end.
constexpr float kRowY[] = {780, 580, 380, 180};
constexpr float kHatRowY[] = {800, 650, 500, 350, 200};
constexpr int kTypeHair = 1;
constexpr int kTypeHat = 3;
constexpr int kHairPerModel = 9;

const char* iconPattern(int type) {
    switch (type) {
        case 1:
            return "icon_hair_0%d.png";
        case 2:
            return "icon_glasses_0%d.png";
        case 3:
            return "icon_hat_0%d.png";
        case 4:
            return "icon_accessories_0%d.png";
        case 5:
            return "icon_clothes_0%d.png";
        // loadAllData() never formats with this null pattern, because getTypeNumber() returns 0
        // for the same types.
        default:
            return nullptr;
    }
}

}  // namespace

ChooseLayer* ChooseLayer::create() {
    return engine::createdOrNull(new ChooseLayer(), &ChooseLayer::init);
}

ChooseLayer* ChooseLayer::createLayer(int itemType) {
    ChooseLayer* layer = create();
    if (layer) {
        // Set only after init() has run, so init() must not depend on the type.
        layer->type = itemType;
    }
    return layer;
}

ChooseLayer::~ChooseLayer() {
    delegate = nullptr;
    m_icons.clear();
}

bool ChooseLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // The snapshot's texture holds the picture upside down; a plain sprite of it needs the flip.
    Common* common = Common::shareCommon();
    if (common->captureSprite && common->captureSprite->getTexture()) {
        engine::Sprite* background =
            engine::Sprite::createWithTexture(common->captureSprite->getTexture());
        background->setFlippedY(true);
        addChild(background, -1);
        KwVisibleRect::setPosition(background, engine::Vec2(384, 512));
        // Nothing else shows the snapshot: held here, its texture and canvas (a screen's worth
        // of pixels, and the copy they are sampled through) go with the chooser.
        m_snapshotCanvas = common->captureCanvas;
        common->captureCanvas = nullptr;
        common->captureSprite = nullptr;
    } else {
        ENGINE_LOG_ERROR("ChooseLayer", "no snapshot of the dress-up screen to show");
    }
    const engine::Size& size = getContentSize();
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, kVeilOpacity}, size.width,
                                        size.height));
    m_iconsLoaded = false;

    engine::MenuItemSprite* closeItem = KHelper::menuItemSprite("close.png");
    closeItem->setCallback([this](engine::Ref* sender) { doAction(sender); });
    KwVisibleRect::setPosition(closeItem, engine::Vec2(707, 956), true);
    m_closeMenu = engine::Menu::create(closeItem);
    m_closeMenu->setPosition(0, 0);
    m_closeMenu->setAnchorPoint(engine::Vec2(0, 0));
    addChild(m_closeMenu);

    m_icons.clear();
    // Below the menus and not swallowing, so the close button keeps its taps.
    setTouchPriority(-1);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ChooseLayer::onEnter() {
    Layer::onEnter();
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    // The flag keeps a second entry from adding the icons again.
    if (!m_iconsLoaded) {
        m_iconsLoaded = true;
        loadAllData();
    }
    Analytics::getInstance()->setUserProperty("level", "ChooseScene");
}

void ChooseLayer::onExit() {
    Layer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

int ChooseLayer::getTypeNumber() const {
    if (type < 1 || type > 5) {
        return 0;
    }
    return kTypeCounts[type - 1];
}

void ChooseLayer::loadAllData() {
    const char* pattern = iconPattern(type);
    const int count = getTypeNumber();
    for (int i = 0; i < count; ++i) {
        const int n = i + 1;
        char name[64];
        if (type == kTypeHair && n == kHairPerModel) {
            // The ninth hair style is drawn for each model.
            std::snprintf(name, sizeof(name), "icon_hair_0%d_%d.png", n,
                          Common::shareCommon()->selectedModel);
        } else {
            // The number follows a fixed zero, so the tenth glasses are "icon_glasses_010.png".
            std::snprintf(name, sizeof(name), pattern, n);
        }
        TSprite* icon = TSprite::create(n, type, name);
        if (!icon) {
            // A picture that fails to load leaves a gap; the other icons keep their number and
            // place, as both come from i.
            continue;
        }
        addChild(icon, 0);
        // For i = 7 this is row 2, column 1: (384, 380), or (384, 500) for hats.
        const int row = i / 3;
        const float y = type == kTypeHat ? kHatRowY[row] : kRowY[row];
        KwVisibleRect::setPosition(icon, engine::Vec2(kColumnX[i % 3], y));
        m_icons.emplace_back(icon);
    }
}

void ChooseLayer::doAction(engine::Ref*) {
    close();
}

void ChooseLayer::onBackKey() {
    close();
}

void ChooseLayer::close() {
    // The chooser stays the running scene until the next frame, and its buttons, keys and
    // touches still arrive until then: a second pop would take the dress-up scene with it.
    if (m_closed) {
        return;
    }
    m_closed = true;
    setTouchEnabled(false);
    engine::Director::getInstance()->popScene();
}

bool ChooseLayer::onTouchBegan(engine::Touch*) {
    // Claims the touch wherever it starts, so that onTouchEnded() is called for it; only the end
    // point matters for a pick.
    return true;
}

void ChooseLayer::onTouchEnded(engine::Touch* touch) {
    const engine::Vec2 point = touch->getLocation();
    // Where icons overlap, the one created first wins. A touch that ends beside the icons changes
    // nothing and leaves touches on for another try.
    for (const engine::RefPtr<TSprite>& icon : m_icons) {
        if (!icon->getBoundingBox().containsPoint(point)) {
            continue;
        }
        char name[32];
        // The remainder plus 1 gives a sound from 1 to 10.
        std::snprintf(name, sizeof(name), "SelectFilter%u",
                      engine::Random::shared().nextUInt32() % 10 + 1);
        cpp_cgame::AudioEngine::sharedEngine()->playEffect(name, false);
        setTouchEnabled(false);
        // Stored before the delegate is called, so the choice is already in place when the
        // delegate receives this layer.
        chosenNumber = icon->itemNumber;
        // Setting m_closed first makes the close button and back key do nothing while the pop is
        // pending. With no delegate it stays false, so those two can still leave the scene
        // although touches are off.
        if (delegate) {
            // The delegate pops this scene.
            m_closed = true;
            delegate->chooseLayerBack(this);
        }
        return;
    }
}
