#pragma once

#include "Classes/Base/KeypadDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Ref;
}  // namespace engine

class People;

// The dress-up screen's overlay: back to grooming, on to the show screen, more games. It holds
// the back key while its scene runs; the back key does what the back button does. The model it
// hands on is the one of its parent DrssUpLayer.
class DrassUpUILayer : public engine::Layer, public ::KeypadDelegate {
public:
    enum ButtonTag { kTagBack = 1, kTagNext = 2, kTagMoreGames = 3 };

    static DrassUpUILayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // The buttons' action, by the sender's tag.
    void doAction(engine::Ref* sender);
    void onBackKey() override;

    engine::Menu* getMenu() const { return m_menu; }
    // The model of the parent DrssUpLayer, or nullptr.
    People* getPeople() const;

protected:
    DrassUpUILayer() = default;

private:
    void goBackToGrooming();
    void goToShowScreen();

    engine::Menu* m_menu = nullptr;  // a child
};
