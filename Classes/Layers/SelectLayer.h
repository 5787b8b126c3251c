#pragma once

#include "Classes/Base/BackLayer.h"
#include "Classes/Base/KeypadDelegate.h"

namespace engine {
class Menu;
class Ref;
class Scene;
}  // namespace engine

// Model selection: three portraits on a board. Tapping one stores the choice in
// Common::selectedModel (1 white, 2 yellow, 3 black), fades to the grooming scene with a new
// model and plays the model's hum. Back (button or key) fades to the home menu. The first way
// out disables both menus, so no second choice follows. Music and more-games buttons as on the
// home menu, but this screen starts no music of its own.
class SelectLayer : public BackLayer, public ::KeypadDelegate {
public:
    enum ButtonTag {
        kTagBack = 0,
        kTagMusic = 1,
        kTagMoreGames = 2,
        kTagWhite = 10,
        kTagYellow = 11,
        kTagBlack = 12,
    };

    static engine::Scene* scene();
    static SelectLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // The buttons' action, by the sender's tag. A model's number is its tag - 9.
    void doAction(engine::Ref* sender);
    // Fades to a new grooming scene for Common::selectedModel.
    void gotoGameScene();
    // Turns touch handling of both menus on or off.
    void enableAllMenu(bool enabled);
    // Shows the music button's picture for the music setting.
    void showMenuItemMusic();

    // The back button's branch.
    void onBackKey() override;

    engine::Menu* getTopMenu() const { return m_topMenu; }
    engine::Menu* getModelMenu() const { return m_modelMenu; }

protected:
    SelectLayer() = default;

private:
    void loadMenu();
    void loadSelectPeople();
    void goBackHome();

    engine::Menu* m_topMenu = nullptr;    // a child
    engine::Menu* m_modelMenu = nullptr;  // a child
};
