/*
 * Turns taps on three buttons, and the back key, into page turns or a change of screen. A tap
 * reaches doAction through the button's callback and is told apart by its tag, while the key skips
 * doAction and calls back() directly. No page number is stored here: back() and next() read it
 * from the current grooming layer at each press. At either end of the page range they build the
 * next screen and hand it to fadeToScreen.
 */
#include "Classes/Layers/GameUILayer.h"

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/KHelper.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/Base/ScreenFade.h"
#include "Classes/Layers/DrssUpLayer.h"
#include "Classes/Layers/GameLayer.h"
#include "Classes/Layers/GameScene.h"
#include "Classes/Layers/MenuLayer.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kFirstPage = 1;
constexpr int kLastPage = 4;

}  // namespace

GameUILayer* GameUILayer::create() {
    return engine::createdOrNull(new GameUILayer(), &GameUILayer::init);
}

bool GameUILayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The callback holds a plain pointer to this layer; the buttons sit in m_menu, which is this
    // layer's own child.
    auto makeButton = [this](const char* image, int tag, const engine::Vec2& point) {
        return KHelper::menuButton(image, tag, point, true, false,
                                   [this](engine::Ref* sender) { doAction(sender); });
    };
    m_menu = engine::Menu::create(makeButton("back.png", kTagBack, {62, 976}),
                                  makeButton("next.png", kTagNext, {706, 976}),
                                  makeButton("more_games.png", kTagMoreGames, {62, 861}));
    addChild(m_menu);
    m_menu->setPosition(0, 0);
    return true;
}

void GameUILayer::onEnter() {
    engine::Layer::onEnter();
    // Registered on entering rather than in init, so an overlay that was built but not shown takes
    // no keys; onExit undoes it.
    KeypadDispatchCenter::getInstance()->addDelegate(this);
}

void GameUILayer::onExit() {
    engine::Layer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

void GameUILayer::doAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) {
        return;
    }
    switch (item->getTag()) {
        case kTagBack:
            back();
            break;
        case kTagNext:
            next();
            break;
        case kTagMoreGames:
            cpp_cgame::AudioEngine::sharedEngine()->playEffect("ButtonMusic");
            PemInternalLibManager::getInstance()->showMoreGames();
            break;
        default:
            break;
    }
}

void GameUILayer::enableMenu(bool enabled) {
    m_menu->setTouchEnabled(enabled);
}

void GameUILayer::onBackKey() {
    back();
}

namespace {

// Looked up afresh at each press, so no pointer to a dead layer is kept; null when no GameScene is
// alive.
GameLayer* groomingLayer() {
    GameScene* scene = GameScene::shareGameScene();
    return scene ? scene->getGameLayer() : nullptr;
}

}  // namespace

void GameUILayer::back() {
    cpp_cgame::AudioEngine::sharedEngine()->playEffect("PriviousBtnMusic");
    GameLayer* game = groomingLayer();
    if (!game) {
        return;
    }
    // From page 3 this turns to page 2 and the screen stays; on page 1 the test fails and the code
    // below leaves for the home menu.
    if (game->page > kFirstPage) {
        game->reduceGameLayerPage();
        return;
    }
    // Off before the fade, so that no button reacts while the home menu fades in.
    enableMenu(false);
    fadeToScreen(MenuLayer::scene());
}

void GameUILayer::next() {
    cpp_cgame::AudioEngine::sharedEngine()->playEffect("NextBtnMusic");
    GameLayer* game = groomingLayer();
    if (!game) {
        return;
    }
    if (game->page < kLastPage) {
        game->addGameLayerPage();
        return;
    }
    goToDressUp();
}

// The model goes on to dress-up in a new plain scene. The menu stays on: the dress-up screen
// registers for the back key first, and the overlay leaves with the scene.
void GameUILayer::goToDressUp() {
    GameLayer* game = groomingLayer();
    if (!game) {
        return;
    }
    // Created before the new scene, so a null result ends here with no fade started and the
    // grooming screen still showing.
    DrssUpLayer* dressUp = DrssUpLayer::createDrssUpLayer(game->getPeople());
    if (!dressUp) {
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(dressUp);
    fadeToScreen(scene);
}
