/*
 * Puts three buttons over the dress-up screen and turns a tap or the back key into a change of
 * screen. A tap reaches doAction with the button as sender, and its tag selects the sound and the
 * step; the back key goes straight to the same way back. Both screen changes fetch the model
 * through getPeople at that moment, build the next scene around it and fade over. The layer keeps
 * no pointer to the model, so it has to be a direct child of the DrssUpLayer.
 */
#include "Classes/Layers/DrassUpUILayer.h"

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/KHelper.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/Base/ScreenFade.h"
#include "Classes/Layers/DrssUpLayer.h"
#include "Classes/Layers/GameScene.h"
#include "Classes/Layers/ShowLayer.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"

DrassUpUILayer* DrassUpUILayer::create() {
    return engine::createdOrNull(new DrassUpUILayer(), &DrassUpUILayer::init);
}

bool DrassUpUILayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // The buttons share one callback, so the tag given here is all that doAction has to tell them
    // apart.
    auto makeButton = [this](const char* image, int tag, const engine::Vec2& point) {
        return KHelper::menuButton(image, tag, point, true, false,
                                   [this](engine::Ref* sender) { doAction(sender); });
    };
    m_menu = engine::Menu::create(makeButton("back.png", kTagBack, {62, 976}),
                                  makeButton("next.png", kTagNext, {706, 976}),
                                  makeButton("more_games.png", kTagMoreGames, {62, 861}));
    m_menu->setPosition(0, 0);
    addChild(m_menu, 0);
    return true;
}

void DrassUpUILayer::onEnter() {
    Layer::onEnter();
    KeypadDispatchCenter::getInstance()->addDelegate(this);
}

void DrassUpUILayer::onExit() {
    Layer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

void DrassUpUILayer::doAction(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) {
        return;
    }
    cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
    switch (item->getTag()) {
        case kTagBack:
            audio->playEffect("PriviousBtnMusic", false);
            goBackToGrooming();
            break;
        case kTagNext:
            audio->playEffect("NextBtnMusic", false);
            goToShowScreen();
            break;
        case kTagMoreGames:
            audio->playEffect("ButtonMusic", false);
            PemInternalLibManager::getInstance()->showMoreGames();
            break;
        default:
            break;
    }
}

void DrassUpUILayer::onBackKey() {
    cpp_cgame::AudioEngine::sharedEngine()->playEffect("PriviousBtnMusic", false);
    goBackToGrooming();
}

// Casting a null parent gives null as well, so before the layer is attached this returns nullptr,
// and both screen changes then log and stay where they are.
People* DrassUpUILayer::getPeople() const {
    auto* screen = dynamic_cast<DrssUpLayer*>(getParent());
    return screen ? screen->getPeople() : nullptr;
}

void DrassUpUILayer::goBackToGrooming() {
    People* people = getPeople();
    if (!people) {
        ENGINE_LOG_ERROR("DrassUpUILayer", "no model to take back to grooming");
        return;
    }
    // Nothing here detaches the model; it is still a child of the dress-up layer while the new
    // scene is being built.
    fadeToScreen(GameScene::scene(people));
}

void DrassUpUILayer::goToShowScreen() {
    People* people = getPeople();
    if (!people) {
        ENGINE_LOG_ERROR("DrassUpUILayer", "no model to take to the show screen");
        return;
    }
    engine::Scene* scene = engine::Scene::create();
    if (ShowLayer* show = ShowLayer::createShowLayer(people)) {
        scene->addChild(show);
    }
    fadeToScreen(scene);
}
