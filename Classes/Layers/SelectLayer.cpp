/*
 * Offers three models and carries the choice to the grooming scene through Common::selectedModel.
 * Taps from two menus, one for the top buttons and one for the portraits, meet in doAction, which
 * sorts them by tag. Both ways out follow the same order: menus off first, then the fade. The
 * touch state of m_topMenu doubles as the sign that the screen is being left, and the back key,
 * which does not pass through a menu, checks it.
 */
#include "Classes/Layers/SelectLayer.h"

#include <cstdio>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KHelper.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/Base/ScreenFade.h"
#include "Classes/Layers/GameScene.h"
#include "Classes/Layers/MenuLayer.h"
#include "Classes/crossplatformapi/Analytics.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "engine/base/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Board and menus share z-order 0, so their stacking rests on the order in which they are added:
// init adds the board before either menu.
constexpr int kMenuZOrder = 0;
constexpr int kBoardZOrder = 0;
// Equal to kTagBack without a clash: the board is the layer's child, while the buttons are
// children of the menus and are looked up there.
constexpr int kBoardTag = 0;

}  // namespace

engine::Scene* SelectLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (SelectLayer* layer = SelectLayer::create()) {
        scene->addChild(layer);
    }
    return scene;
}

SelectLayer* SelectLayer::create() {
    return engine::createdOrNull(new SelectLayer(), &SelectLayer::init);
}

bool SelectLayer::init() {
    if (!BackLayer::init()) {
        return false;
    }
    initLoadBg("select_bg_ipad.png");
    engine::Sprite* board = KHelper::AddSprite("select_board.png", this, kBoardZOrder, kBoardTag);
    KwVisibleRect::setPosition(board, {384, 507});
    loadMenu();
    loadSelectPeople();
    return true;
}

namespace {

engine::MenuItemSprite* makeButton(SelectLayer* layer, const char* image, int tag,
                                   const engine::Vec2& point, bool top) {
    return KHelper::menuButton(image, tag, point, top, false,
                               [layer](engine::Ref* sender) { layer->doAction(sender); });
}

// The menu sits at the parent's origin so that its own position does not shift the buttons'
// points. It is returned so that the caller can store it in the same statement.
engine::Menu* addMenu(engine::Node* parent, engine::Menu* menu) {
    menu->setPosition(0, 0);
    menu->setAnchorPoint(engine::Vec2(0, 0));
    parent->addChild(menu, kMenuZOrder);
    return menu;
}

}  // namespace

void SelectLayer::loadMenu() {
    engine::MenuItemSprite* back = makeButton(this, "back.png", kTagBack, {63, 976}, true);
    // Made with the "on" picture whatever the setting; showMenuItemMusic corrects it when the
    // layer enters.
    engine::MenuItemSprite* music = makeButton(this, "music_1.png", kTagMusic, {63, 878}, true);
    engine::MenuItemSprite* moreGames =
        makeButton(this, "more_games.png", kTagMoreGames, {64, 753}, true);
    m_topMenu = addMenu(this, engine::Menu::create(back, moreGames, music));
}

// The three tags must stay consecutive from 10, since doAction derives the model number from them;
// a further portrait also needs its own case there.
void SelectLayer::loadSelectPeople() {
    engine::MenuItemSprite* white =
        makeButton(this, "model_white.png", kTagWhite, {469, 734}, false);
    engine::MenuItemSprite* yellow =
        makeButton(this, "model_yellow.png", kTagYellow, {210, 417}, false);
    engine::MenuItemSprite* black =
        makeButton(this, "model_black.png", kTagBlack, {534, 270}, false);
    m_modelMenu = addMenu(this, engine::Menu::create(white, yellow, black));
}

void SelectLayer::onEnter() {
    BackLayer::onEnter();
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    showMenuItemMusic();
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void SelectLayer::onExit() {
    BackLayer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

void SelectLayer::doAction(engine::Ref* sender) {
    // Cast to MenuItem rather than Node, because the portrait branch calls selected() on it.
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) {
        return;
    }
    cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
    const int tag = item->getTag();
    switch (tag) {
        case kTagWhite:
        case kTagYellow:
        case kTagBlack: {
            // The chosen portrait keeps its pressed look through the fade.
            item->selected();
            // Comes before the fade, so that neither a second tap nor the back key can start
            // another way out.
            enableAllMenu(false);
            // Yellow has tag 11, so 11 - 9 stores model 2. This must precede gotoGameScene, which
            // reads the number back for its report.
            Common::shareCommon()->selectedModel = tag - 9;
            gotoGameScene();
            char hum[16];
            // The hum is drawn at random from 1 to 10, whatever the model: a draw of 27 gives 27 %
            // 10 + 1 = 8, hence "Hum8Music". The longest name, "Hum10Music", takes 11 of the 16
            // bytes with its terminator.
            std::snprintf(hum, sizeof(hum), "Hum%uMusic",
                          engine::Random::shared().nextUInt32() % 10 + 1);
            audio->playEffect(hum);
            break;
        }
        case kTagBack:
            goBackHome();
            break;
        case kTagMusic: {
            // Played before the switch, so switching off is still heard and switching on is not.
            audio->playEffect("ButtonMusic");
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

void SelectLayer::gotoGameScene() {
    engine::Scene* next = GameScene::scene();
    fadeToScreen(next);
    char level[16];
    // Model 2 gives "Select=2". It goes into the same "level" property that the home menu sets to
    // "HomeScene" on entering, so the newer value replaces that one.
    std::snprintf(level, sizeof(level), "Select=%d", Common::shareCommon()->selectedModel);
    Analytics::getInstance()->setUserProperty("level", level);
}

// Needs both menus built, as init does. Turning them off also silences the back key, because
// onBackKey tests the top menu's touch state.
void SelectLayer::enableAllMenu(bool enabled) {
    m_topMenu->setTouchEnabled(enabled);
    m_modelMenu->setTouchEnabled(enabled);
}

void SelectLayer::showMenuItemMusic() {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(m_topMenu->getChildByTag(kTagMusic));
    if (!item) {
        return;
    }
    const char* image =
        cpp_cgame::AudioEngine::sharedEngine()->musicEnabled ? "music_1.png" : "music_2.png";
    item->setNormalImage(engine::Sprite::create(image));
    item->setSelectedImage(KHelper::pressedSprite(image));
}

void SelectLayer::onBackKey() {
    // The key still arrives while the screen fades out; only the first way out is taken.
    if (!m_topMenu->isTouchEnabled()) {
        return;
    }
    goBackHome();
}

// Shared by the back button and the back key, so both play the same sound and shut both menus
// before fading.
void SelectLayer::goBackHome() {
    cpp_cgame::AudioEngine::sharedEngine()->playEffect("PriviousBtnMusic");
    enableAllMenu(false);
    fadeToScreen(MenuLayer::scene());
}
