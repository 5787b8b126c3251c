#pragma once

#include "Classes/Base/KeypadDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Ref;
}  // namespace engine

// The grooming scene's overlay: back, next and more games, pinned to the top of the screen.
// Back and next turn the tool tray's pages of GameScene::shareGameScene()'s grooming layer;
// back on page 1 fades to the home menu, next on page 4 goes on to dress-up. The back key does
// what the back button does; the overlay takes it while it is on screen.
class GameUILayer : public engine::Layer, public ::KeypadDelegate {
public:
    enum ButtonTag { kTagBack = 1, kTagNext = 2, kTagMoreGames = 3 };

    static GameUILayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // The buttons' action, by the sender's tag.
    void doAction(engine::Ref* sender);
    // Turns the menu's touch handling on or off.
    void enableMenu(bool enabled);

    void onBackKey() override;

    engine::Menu* getMenu() const { return m_menu; }

protected:
    GameUILayer() = default;

private:
    void back();
    void next();
    void goToDressUp();

    engine::Menu* m_menu = nullptr;  // a child
};
