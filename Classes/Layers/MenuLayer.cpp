/*
 * Builds the home menu, keeps its music button and track in step with the sound setting, and puts
 * a quit question in front of the back key. Button taps arrive in doAction and are sorted by tag;
 * the dialog's answers come back through onPositiveClick and onNegativeClick. The sound setting
 * lives in the audio engine and the note that the menu track is running lives in Common, so both
 * outlast a single MenuLayer. m_dialogShowing links the key to the answers and keeps the question
 * from being stacked.
 */
#include "Classes/Layers/MenuLayer.h"

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/Dialog.h"
#include "Classes/Base/KHelper.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/Base/ScreenFade.h"
#include "Classes/Layers/SelectLayer.h"
#include "Classes/crossplatformapi/Analytics.h"
#include "Classes/crossplatformapi/CAndJava.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kMenuZOrder = 2;
constexpr int kDialogZOrder = 9999;

// init and pictures() share these names, so a renamed picture stays the same in both; a picture
// added to init must also be added to the list in pictures().
constexpr const char* kBackground = "bg_ipad.png";
constexpr const char* kPlay = "play.png";
constexpr const char* kPrivacyPolicy = "privacy_policy.png";
constexpr const char* kMusicOn = "music_1.png";
constexpr const char* kMusicOff = "music_2.png";
constexpr const char* kMoreGames = "more_games.png";

}  // namespace

engine::Scene* MenuLayer::scene() {
    // The scene is returned even when the layer could not be built; it is then empty, and callers
    // still have a scene to fade to.
    engine::Scene* scene = engine::Scene::create();
    if (MenuLayer* layer = MenuLayer::create()) {
        scene->addChild(layer);
    }
    return scene;
}

std::vector<std::string> MenuLayer::pictures() {
    // The music button is made showing "on", and switched to "off" as the menu enters.
    return {kBackground, kPlay, kPrivacyPolicy, kMusicOn, kMoreGames};
}

MenuLayer* MenuLayer::create() {
    return engine::createdOrNull(new MenuLayer(), &MenuLayer::init);
}

bool MenuLayer::init() {
    m_dialogShowing = false;
    if (!BackLayer::init()) {
        return false;
    }
    initLoadBg(kBackground);

    auto makeButton = [this](const char* image, int tag, const engine::Vec2& point, bool top) {
        return KHelper::menuButton(image, tag, point, top, false,
                                   [this](engine::Ref* sender) { doAction(sender); });
    };
    // Play is the one button placed with top false; the three small ones pass true.
    engine::MenuItemSprite* play = makeButton(kPlay, kTagPlay, {513, 384}, false);
    engine::MenuItemSprite* privacy =
        makeButton(kPrivacyPolicy, kTagPrivacyPolicy, {650, 972}, true);
    engine::MenuItemSprite* music = makeButton(kMusicOn, kTagMusic, {63, 972}, true);
    engine::MenuItemSprite* moreGames = makeButton(kMoreGames, kTagMoreGames, {64, 845}, true);

    m_mainMenu = engine::Menu::create(play, moreGames, privacy, music);
    m_mainMenu->setPosition(0, 0);
    m_mainMenu->setAnchorPoint(engine::Vec2(0, 0));
    addChild(m_mainMenu, kMenuZOrder);
    return true;
}

void MenuLayer::onEnter() {
    BackLayer::onEnter();
    Analytics::getInstance()->setUserProperty("level", "HomeScene");
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    // Frames are dropped before textures: a cached frame that still refers to its texture would
    // keep that texture in use.
    engine::SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
    showMenuItemMusic();

    Common* common = Common::shareCommon();
    // The flag belongs to Common, so a new MenuLayer sees what an earlier one set. Model selection
    // does not touch it, so coming back from there leaves the track running instead of starting it
    // over. When it is false, a foreign track that showMenuItemMusic left playing is replaced
    // here.
    if (!common->menuMusicPlaying) {
        // Coming back from a screen that played its own track.
        common->menuMusicPlaying = true;
        cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
        audio->stopBackgroundMusic(false);
        audio->playBackgroundMusic("MenuBGMMusic", true);
    }
}

void MenuLayer::onExit() {
    BackLayer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

void MenuLayer::doAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) {
        return;
    }
    cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
    switch (item->getTag()) {
        case kTagPlay:
            goToNextPage();
            break;
        case kTagPrivacyPolicy:
            audio->playEffect("ButtonMusic");
            CAndJava::cOpenUrl();
            break;
        case kTagMusic: {
            // Played before the switch, so switching off is still heard and switching on is not.
            audio->playEffect("ButtonMusic");
            // With music on, enable becomes false and the button ends up showing music_2.png.
            // showMenuItemMusic reads the setting back from the audio engine, so it has to follow
            // the switch.
            const bool enable = !audio->musicEnabled;
            audio->setSoundsEnabled(enable);
            showMenuItemMusic();
            break;
        }
        case kTagMoreGames:
            audio->playEffect("ButtonMusic");
            PemInternalLibManager::getInstance()->showMoreGames();
            break;
        default:
            break;
    }
}

void MenuLayer::goToNextPage() {
    fadeToScreen(SelectLayer::scene());
}

void MenuLayer::showMenuItemMusic() {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(m_mainMenu->getChildByTag(kTagMusic));
    if (!item) {
        return;
    }
    cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
    const char* image = kMusicOff;
    if (audio->musicEnabled) {
        // Asked first because this method runs on every entry and every toggle; without the test a
        // track already playing would start again from the top.
        if (!audio->isBackgroundMusicPlaying()) {
            audio->playBackgroundMusic("MenuBGMMusic", true);
        }
        image = kMusicOn;
    }
    // Both looks are replaced together, or a press would flash the picture of the previous
    // setting.
    item->setNormalImage(engine::Sprite::create(image));
    item->setSelectedImage(KHelper::pressedSprite(image));
}

void MenuLayer::onBackKey() {
    if (m_dialogShowing) {
        return;
    }
    Dialog* dialog = Dialog::create(engine::Size(650, 400), nullptr, 2);
    if (!dialog) {
        return;
    }
    dialog->setContentText("Are you sure you want to quit the game?");
    // Routes the two answers to onPositiveClick and onNegativeClick below.
    dialog->setCallback(this);
    addChild(dialog, kDialogZOrder);
    dialog->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    // Set only once the dialog is in place: if creating it failed, the flag is still false and the
    // next key press tries again.
    m_dialogShowing = true;
}

void MenuLayer::onPositiveClick(void*) {
    // Stays true while the game shuts down, so a late back key opens no second question.
    m_dialogShowing = true;
    Analytics::getInstance()->endSession();
    engine::Director::getInstance()->end();
}

void MenuLayer::onNegativeClick(void*) {
    m_dialogShowing = false;
}
