#pragma once

#include <string>
#include <vector>

#include "Classes/Base/BackLayer.h"
#include "Classes/Base/DialogCallback.h"
#include "Classes/Base/KeypadDelegate.h"

namespace engine {
class Menu;
class Ref;
class Scene;
}  // namespace engine

// The home menu: the background picture, the play button and three small buttons (privacy
// policy, more games, music on/off). It owns the home-menu music, asks before the game quits on
// the back key, and re-registers for the back key each time it enters.
class MenuLayer : public BackLayer, public ::KeypadDelegate, public DialogCallback {
public:
    enum ButtonTag { kTagPlay = 0, kTagPrivacyPolicy = 1, kTagMusic = 2, kTagMoreGames = 3 };

    static engine::Scene* scene();
    static MenuLayer* create();
    // The pictures init loads, in the order it loads them: the launch has them decoded while
    // the host makes its GL context.
    static std::vector<std::string> pictures();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // The buttons' action, by the sender's tag.
    void doAction(engine::Ref* sender);
    // Fades to model selection through white.
    void goToNextPage();
    // Shows the music button's picture for the music setting; with music on and nothing
    // playing, starts the home-menu track.
    void showMenuItemMusic();

    // Opens the quit question unless it is already up.
    void onBackKey() override;
    // Yes: the game ends. No: the question is gone and the back key may ask again.
    void onPositiveClick(void* userData) override;
    void onNegativeClick(void* userData) override;

    engine::Menu* getMainMenu() const { return m_mainMenu; }
    bool isDialogShowing() const { return m_dialogShowing; }

protected:
    MenuLayer() = default;

private:
    engine::Menu* m_mainMenu = nullptr;  // a child
    bool m_dialogShowing = false;
};
