#include "Classes/Layers/GameScene.h"

#include "Classes/Layers/GameLayer.h"
#include "Classes/Layers/GameUILayer.h"
#include "engine/base/Assert.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kGameLayerZOrder = 1;
constexpr int kUILayerZOrder = 2;

// Not owning: the scene tree owns the layer, and its destructor withdraws it.
GameScene* s_instance = nullptr;

engine::Scene* wrap(GameScene* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) {
        scene->addChild(layer);
    }
    return scene;
}

}  // namespace

engine::Scene* GameScene::scene() {
    return wrap(GameScene::create());
}

engine::Scene* GameScene::scene(People* people) {
    return wrap(GameScene::create(people));
}

GameScene* GameScene::create() {
    return create(nullptr);
}

GameScene* GameScene::create(People* people) {
    return engine::createdOrNull(new GameScene(), &GameScene::initWithPeople, people);
}

GameScene* GameScene::shareGameScene() {
    return s_instance;
}

GameScene::~GameScene() {
    // An older scene still fading out may die after a newer one registered: the newer one's
    // overlay needs the reference, so only our own registration is withdrawn.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

bool GameScene::initWithPeople(People* people) {
    if (!engine::Layer::init()) {
        return false;
    }
    ENGINE_ASSERT(s_instance == nullptr, "another _instanceLayer is already in use!");
    GameScene* previous = s_instance;
    s_instance = this;

    GameLayer* game = people ? GameLayer::create(people) : GameLayer::create();
    GameUILayer* overlay = game ? GameUILayer::create() : nullptr;
    if (!overlay) {
        // The caller deletes this layer: the older instance, if any, stays the current one.
        s_instance = previous;
        return false;
    }
    addChild(game, kGameLayerZOrder, kTagGameLayer);
    addChild(overlay, kUILayerZOrder, kTagUILayer);
    return true;
}

GameLayer* GameScene::getGameLayer() const {
    return dynamic_cast<GameLayer*>(getChildByTag(kTagGameLayer));
}

GameUILayer* GameScene::getUILayer() const {
    return dynamic_cast<GameUILayer*>(getChildByTag(kTagUILayer));
}
