#include "Classes/Layers/ShowUILayer.h"

#include <cstdio>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Dialog.h"
#include "Classes/Base/KHelper.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/Base/ScreenFade.h"
#include "Classes/COM/People.h"
#include "Classes/Layers/MenuLayer.h"
#include "Classes/Layers/ShowLayer.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/RuntimePermissionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Notifications.h"
#include "engine/io/Image.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kMenuZ = 0;
constexpr int kDialogZ = 9999;
constexpr const char* kUnlockKey = "unlockCamera";
// The photo is drawn in this many bands of its height (see photoCanvas).
constexpr int kPhotoBands = 4;

struct ColorButton {
    int tag;
    const char* image;
    float x;
    engine::Color4B color;
};

const ColorButton kColorButtons[] = {
    {ShowUILayer::kTagBlack, "black.png", 84, {0, 0, 0, 255}},
    {ShowUILayer::kTagBlue, "blue.png", 204, {0, 255, 255, 255}},
    {ShowUILayer::kTagGreen, "green.png", 324, {26, 255, 0, 255}},
    {ShowUILayer::kTagRed, "red.png", 444, {255, 0, 0, 255}},
    {ShowUILayer::kTagYellow, "yellow.png", 564, {255, 255, 0, 255}},
};
constexpr float kColorY = 180;

cpp_cgame::AudioEngine* audio() {
    return cpp_cgame::AudioEngine::sharedEngine();
}

void playSelectFilter() {
    char name[32];
    std::snprintf(name, sizeof(name), "SelectFilter%u",
                  engine::Random::shared().nextUInt32() % 10 + 1);
    audio()->playEffect(name, false);
}

engine::Menu* makeMenu(const std::vector<engine::MenuItem*>& items) {
    engine::Menu* menu = engine::Menu::createWithItems(items);
    menu->setPosition(0, 0);
    menu->setAnchorPoint(engine::Vec2(0, 0));
    return menu;
}

}  // namespace

ShowUILayer* ShowUILayer::create() {
    return engine::createdOrNull(new ShowUILayer(), &ShowUILayer::init);
}

ShowUILayer::~ShowUILayer() {
    // A layer that dies without leaving a scene must not stay the permission delegate.
    RuntimePermissionManager::getInstance()->removeDelegate(this);
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool ShowUILayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_dialogShowing = false;

    auto makeButton = [this](const char* image, int tag, const engine::Vec2& point, bool top) {
        return static_cast<engine::MenuItem*>(KHelper::menuButton(
            image, tag, point, top, !top, [this](engine::Ref* sender) { doAction(sender); }));
    };
    m_topMenu = makeMenu({makeButton("more_games.png", kTagMoreGames, {64, 845}, true),
                          makeButton("music_1.png", kTagMusic, {63, 972}, true)});
    addChild(m_topMenu, kMenuZ);
    showMenuItemMusic();

    loadColorMenu();
    loadMainMenu();
    m_colorMenu->setVisible(false);
    m_photo = nullptr;
    // A context may be lost while the app is away: a photo asked for is taken first.
    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref*) { capturePhoto(); }, engine::kComeToBackground);
    return true;
}

void ShowUILayer::loadColorMenu() {
    std::vector<engine::MenuItem*> items;
    for (const ColorButton& button : kColorButtons) {
        items.push_back(KHelper::menuButton(button.image, button.tag,
                                            engine::Vec2(button.x, kColorY), false, true,
                                            [this](engine::Ref* sender) { doAction(sender); }));
    }
    m_colorMenu = makeMenu(items);
    addChild(m_colorMenu, kMenuZ);
}

void ShowUILayer::loadMainMenu() {
    struct Button {
        int tag;
        const char* image;
        float y;
    };
    const Button buttons[] = {
        {kTagHome, "signature.png", 180},
        {kTagPhoto, "photo.png", 280},
        {kTagPen, "pen.png", 480},
        {kTagEraser, "eraser.png", 380},
    };
    std::vector<engine::MenuItem*> items;
    for (const Button& button : buttons) {
        items.push_back(KHelper::menuButton(button.image, button.tag, engine::Vec2(708, button.y),
                                            false, true,
                                            [this](engine::Ref* sender) { doAction(sender); }));
    }
    m_mainMenu = makeMenu(items);
    addChild(m_mainMenu, kMenuZ);
}

void ShowUILayer::onEnter() {
    engine::Layer::onEnter();
    KeypadDispatchCenter::getInstance()->addDelegate(this);
}

void ShowUILayer::onExit() {
    engine::Layer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
    // An answer that arrives after the screen has gone reaches nobody.
    RuntimePermissionManager::getInstance()->removeDelegate(this);
    m_photo = nullptr;
    m_photoPending = false;
    m_saveWhenRead = false;
    m_photoCanvas = nullptr;
}

void ShowUILayer::showMenuItemMusic() {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(m_topMenu->getChildByTag(kTagMusic));
    if (!item) {
        return;
    }
    const char* image = audio()->musicEnabled ? "music_1.png" : "music_2.png";
    item->setNormalImage(engine::Sprite::create(image));
    item->setSelectedImage(KHelper::pressedSprite(image));
}

ShowLayer* ShowUILayer::showLayer() const {
    return dynamic_cast<ShowLayer*>(getParent());
}

void ShowUILayer::doAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) {
        return;
    }
    const int tag = item->getTag();
    switch (tag) {
        case kTagMoreGames:
            audio()->playEffect("ButtonMusic", false);
            PemInternalLibManager::getInstance()->showMoreGames();
            break;
        case kTagMusic: {
            // Played before the switch, so switching off is still heard.
            audio()->playEffect("ButtonMusic", false);
            const bool enable = !audio()->musicEnabled;
            audio()->setSoundsEnabled(enable);
            showMenuItemMusic();
            break;
        }
        case kTagBlack:
        case kTagBlue:
        case kTagGreen:
        case kTagRed:
        case kTagYellow:
            audio()->playEffect("ButtonMusic", false);
            for (const ColorButton& button : kColorButtons) {
                if (button.tag == tag && showLayer()) {
                    showLayer()->setDrawColor(button.color);
                }
            }
            break;
        case kTagHome:
            openHomeDialog();
            break;
        case kTagPhoto:
            takePhoto();
            break;
        case kTagPen:
            playSelectFilter();
            m_colorMenu->setVisible(true);
            if (showLayer()) {
                showLayer()->setDrawType(kDarwTypePen);
            }
            break;
        case kTagEraser:
            playSelectFilter();
            m_colorMenu->setVisible(false);
            if (showLayer()) {
                showLayer()->setDrawType(kDarwTypeEraser);
            }
            break;
        default:
            break;
    }
}

void ShowUILayer::saveMenuState() {
    m_topMenuVisible = m_topMenu->isVisible();
    m_colorMenuVisible = m_colorMenu->isVisible();
    m_mainMenuVisible = m_mainMenu->isVisible();
}

void ShowUILayer::resumeMenuState() {
    m_topMenu->setVisible(m_topMenuVisible);
    m_colorMenu->setVisible(m_colorMenuVisible);
    m_mainMenu->setVisible(m_mainMenuVisible);
}

void ShowUILayer::hiddleAllMenu() {
    saveMenuState();
    m_topMenu->setVisible(false);
    m_colorMenu->setVisible(false);
    m_mainMenu->setVisible(false);
}

void ShowUILayer::enableMenuAll(bool enabled) {
    m_topMenu->setTouchEnabled(enabled);
    m_colorMenu->setTouchEnabled(enabled);
    m_mainMenu->setTouchEnabled(enabled);
}

void ShowUILayer::unlockCamera(float) {
    enableMenuAll(true);
}

void ShowUILayer::onBackKey() {
    openHomeDialog();
}

void ShowUILayer::openHomeDialog() {
    if (m_dialogShowing) {
        return;
    }
    Dialog* dialog = Dialog::create(engine::Size(650, 400), nullptr, 2);
    if (!dialog) {
        return;
    }
    dialog->setContentText(
        "Are you sure you want to return to the main menu? Your current progress will be lost.");
    dialog->setCallback(this);
    addChild(dialog, kDialogZ);
    dialog->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    m_dialogShowing = true;
}

void ShowUILayer::onPositiveClick(void*) {
    // Stays set while the screen fades, so no second question opens.
    m_dialogShowing = true;
    audio()->playEffect("HomeBtnMusic", false);
    if (ShowLayer* show = showLayer(); show && show->getPeople()) {
        People* people = show->getPeople();
        people->stopAllActions();
        for (engine::Node* child : people->getChildren()) {
            child->stopAllActions();
        }
    }
    // Made again at once, a screen's worth of pixels would cost the next photo's tap a few
    // milliseconds; the screen's fade to the home menu needs none of it.
    m_photoCanvas = nullptr;
    fadeToScreen(MenuLayer::scene());
}

void ShowUILayer::onNegativeClick(void*) {
    m_dialogShowing = false;
}

void ShowUILayer::takePhoto() {
    if (!showLayer()) {
        return;
    }
    enableMenuAll(false);
    audio()->playEffect("TakePhotoMusic", false);

    // The scene is drawn for the photo at the start of the next frame step, before anything
    // moves on: the touch that got here has no frame of its own to spend on it. That step
    // leaves the screen as it was and the one after it draws, so no step pays for both: a
    // host that shows the last frame until a new one is presented skips the screen in it, and
    // one that presents every frame it renders (the phone) makes it a step without a render,
    // which it knows before the step since touches are handled between steps.
    m_photo = nullptr;
    m_photoPending = true;
    m_saveWhenRead = false;
    engine::RefPtr<ShowUILayer> self(this);
    engine::Director* director = engine::Director::getInstance();
    director->runOnEngineThread([self] { self->capturePhoto(); });
    director->keepScreenThisStep();

    // The lock ends by the timer alone, whatever becomes of the save.
    scheduleOnce([this](float dt) { unlockCamera(dt); }, PHOTO_LOCK_SECONDS, kUnlockKey);
    RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
    permissions->setDelegate(this);
    permissions->requestRuntimePermissions(PHOTO_REQUEST_CODE, PHOTO_PERMISSIONS);
}

void ShowUILayer::capturePhoto() {
    if (!m_photoPending) {
        return;  // left the scene, or already captured before the app went away
    }
    m_photoPending = false;
    ShowLayer* show = showLayer();
    engine::RenderTexture* canvas = show ? photoCanvas() : nullptr;
    if (!canvas) {
        m_saveWhenRead = false;
        return;
    }
    // Hidden, scaled, drawn and restored within this step: the player sees none of it. Each
    // band is read back at once, so the rasteriser works on the photo alone (this step draws
    // no screen, see takePhoto); the image comes back upright.
    setVisible(false);
    show->scalePeople(true);
    m_photo = canvas->drawInBands(show, static_cast<int>(getContentSize().height));
    show->scalePeople(false);
    setVisible(true);
    if (m_saveWhenRead) {
        m_saveWhenRead = false;
        savePhoto();
    }
}

engine::RenderTexture* ShowUILayer::photoCanvas() {
    const engine::Size& size = getContentSize();
    // A band of the photo: with the whole screen's height, the canvas and the image read
    // from it would be two screens' worth of pixels at once, at the play-through's peak.
    const int width = static_cast<int>(size.width);
    const int height = (static_cast<int>(size.height) + kPhotoBands - 1) / kPhotoBands;
    if (m_photoCanvas && m_photoCanvas->getPixelsWide() == width &&
        m_photoCanvas->getPixelsHigh() == height) {
        return m_photoCanvas.get();
    }
    m_photoCanvas = engine::RenderTexture::create(width, height);
    if (m_photoCanvas) {
        // Drawn afresh for every photo and read back at once, so nothing of it is worth keeping
        // over a context loss; a photo asked for is taken before the app goes (see init).
        engine::NotificationCenter::getInstance().removeObserver(m_photoCanvas.get(),
                                                                 engine::kComeToBackground);
    }
    return m_photoCanvas.get();
}

void ShowUILayer::savePhoto() {
    if (!m_photo) {
        ENGINE_LOG_ERROR("ShowUILayer", "no photo to save");
        return;
    }
    // The overlay stays alive until the completion has run, even once it has left the scene.
    engine::RefPtr<ShowUILayer> self(this);
    engine::RefPtr<engine::Image> photo = m_photo;
    PemInternalLibManager::getInstance()->saveToAlbumInBackground(
        photo.get(),
        [self, photo](bool success) {
            // A photo taken since is not this one's to forget.
            if (self->m_photo.get() == photo.get()) {
                self->m_photo = nullptr;
            }
            PemInternalLibManager::getInstance()->popAlertDialog(success ? "Save Successfully!"
                                                                         : "Save Failed!");
        },
        kAlbumName);
}

void ShowUILayer::onPermissionGrantedResult(int requestCode, bool granted) {
    if (requestCode != PHOTO_REQUEST_CODE || !granted) {
        return;
    }
    ENGINE_LOG_DEBUG("ShowUILayer", "screen shot granted-------->");
    if (m_photoPending) {
        m_saveWhenRead = true;
        return;
    }
    savePhoto();
}
