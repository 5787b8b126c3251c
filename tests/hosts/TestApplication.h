#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/director/Application.h"

namespace hosttest {

// A small application that exercises what a host must carry: a first scene with a colour
// layer, two sprites, a label, a particle system and a menu with one image button; tapping the
// button plays "button.ogg" and fades (1.0 s, white) to a second scene of another colour, on
// which the back key ends the game. Design area 768 x 1024 points, no border. With
// MOSSGROVE_TEST_RAISE=N in the environment, the first scene raises signal N after 0.5 s.
class TestApplication : public engine::Application {
public:
    static constexpr float kDesignWidth = 768.0f;
    static constexpr float kDesignHeight = 1024.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr engine::Color3B kFirstColour{20, 110, 70};
    static constexpr engine::Color3B kSecondColour{40, 60, 170};
    // The button's centre, in design points (origin bottom-left): the middle of the design area.
    static constexpr engine::Vec2 kButtonCentre{kDesignWidth / 2, kDesignHeight / 2};
    // A point of the first scene where only its colour layer shows.
    static constexpr engine::Vec2 kPlainPoint{150.0f, kDesignHeight / 2};

    // Logs "will launch with no GL context" (or "... with a GL context current").
    void applicationWillLaunch() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace hosttest
