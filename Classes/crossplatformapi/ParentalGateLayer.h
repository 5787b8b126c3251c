#pragma once

#include <functional>
#include <optional>

#include "Classes/Base/KeypadDelegate.h"
#include "Classes/crossplatformapi/ParentalGate.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Label;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

// The grown-ups' gate in front of the pages a host opens outside the game (privacy policy,
// more games), the same for every host. A modal layer over the whole screen that keeps every
// touch from the screens below while it is open. On a board it asks for a number written in
// words (ParentalGate, drawn from the engine's shared random source, never the number asked
// just before) and shows a digit pad and a close button. The right digits close the layer and
// then run onPassed; a wrong answer asks a fresh number, and the last wrong one closes the
// layer. The close button, a tap off the board or the back key close it without running
// onPassed. Needs a GL context (its texts are labels). Engine thread only.
class ParentalGateLayer : public engine::LayerColor, public ::KeypadDelegate {
public:
    // Below any menu's priority, so the gate is asked first; its pad comes just before it.
    static constexpr int TOUCH_PRIORITY = -1024;
    // Above anything a screen or a host adds to the running scene.
    static constexpr int Z_ORDER = (1 << 20) + 1;

    // Shows a gate over the running scene; onPassed runs once the right answer is in, after
    // the gate has left the scene. False, with a log line when no scene runs, if there is no
    // running scene or a gate is already open.
    static bool openOverRunningScene(std::function<void()> onPassed);
    // The gate open in the running scene, or nullptr.
    static ParentalGateLayer* getOpenGate();
    // Called with true as a gate enters the scene and with false as it leaves: the game hands
    // the back key to the gate while it is up. None by default.
    static void setBackKeyRoute(std::function<void(engine::Ref* gate, bool open)> route);

    // A gate not yet in a scene (openOverRunningScene adds it).
    static ParentalGateLayer* create(std::function<void()> onPassed);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // Closes the gate.
    void onBackKey() override;

    const ParentalGate& getGate() const { return *m_gate; }
    // Where things are drawn, in world coordinates: the centre of a digit's key (0 to 9), the
    // centre of the close button, and the boxes of the question's text and of the whole board.
    engine::Vec2 getKeyWorldCentre(int digit) const;
    engine::Vec2 getCloseWorldCentre() const;
    engine::Rect getQuestionWorldRect() const;
    engine::Rect getBoardWorldRect() const;

protected:
    ParentalGateLayer() = default;

private:
    bool initWithCallback(std::function<void()> onPassed);
    void buildBoard(const engine::Size& visible);
    void pressDigit(int digit);
    void showQuestion();
    void showEntered();
    // Leaves the parent; `why` goes to the log.
    void close(const char* why);

    std::optional<ParentalGate> m_gate;
    std::function<void()> m_onPassed;
    engine::Sprite* m_board = nullptr;
    engine::Label* m_ask = nullptr;
    engine::Label* m_question = nullptr;
    engine::Label* m_entered = nullptr;
    engine::MenuItem* m_keys[10] = {};
    engine::MenuItem* m_close = nullptr;
    int m_dismissTouch = -1;
    bool m_routed = false;
};
