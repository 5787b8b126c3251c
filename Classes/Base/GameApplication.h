#pragma once

#include "engine/director/Application.h"

// The game's application object. The host (the window and headless hosts, or the phone's
// renderer entry) creates one and calls its hooks.
class GameApplication : public engine::Application {
public:
    // Adds the search paths and starts decoding the home menu's pictures on a worker thread.
    void applicationWillLaunch() override;
    // Registers the back-key dispatcher, applies (on a first launch: writes) the sound settings,
    // fits the screen, adds the search paths (unless applicationWillLaunch did), runs the home
    // menu, loads the sound table and starts the home-menu music. The frame size must be set and
    // the GL context current.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and pauses the music, whatever the music setting.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop; the music resumes only when it is enabled.
    void applicationWillEnterForeground() override;

private:
    void addSearchPaths();

    bool m_searchPathsAdded = false;
};
