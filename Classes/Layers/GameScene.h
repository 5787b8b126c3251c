#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}  // namespace engine

class GameLayer;
class GameUILayer;
class People;

// The root layer of the grooming scene: the grooming layer (z-order 1, tag 1) under the
// overlay with the page buttons (z-order 2, tag 2). One instance is expected at a time and is
// reachable through shareGameScene(); a second one is reported and then takes over.
class GameScene : public engine::Layer {
public:
    enum ChildTag { kTagGameLayer = 1, kTagUILayer = 2 };

    // A new plain scene holding a new GameScene: with a new model, or around the given one
    // (the model the player has been working on, coming back from dress-up).
    static engine::Scene* scene();
    static engine::Scene* scene(People* people);
    // nullptr when the grooming layer or the overlay cannot be built.
    static GameScene* create();
    static GameScene* create(People* people);

    // The most recently built instance that is still alive, or nullptr.
    static GameScene* shareGameScene();

    ~GameScene() override;

    // The child with tag 1.
    GameLayer* getGameLayer() const;
    GameUILayer* getUILayer() const;

protected:
    GameScene() = default;
    bool initWithPeople(People* people);
};
