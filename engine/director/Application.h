#pragma once

namespace engine {

// The game's application object; the host creates one and calls its hooks.
class Application {
public:
    // Registers itself as the instance (the last one made wins).
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The instance, or nullptr when none is alive.
    static Application* getInstance();

    // Called once before the host makes its window and GL context (no GL here): work that
    // needs no context can start on another thread and overlap the context's set-up.
    virtual void applicationWillLaunch() {}
    // Called once when the host is ready: frame size set, GL context current. Returning false
    // tells the host to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
