#include "hosts/WindowHost.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "hosts/QuitSignals.h"

namespace mossgrove {
namespace {

constexpr const char* kTag = "window";
// The name of the desktop entry and of the icon in the hicolor theme.
constexpr const char* kApplicationId = "com.plumtide.Mossgrove";

void showIcon(engine::SdlWindow& window) {
    const std::string name = std::string("icons/hicolor/128x128/apps/") + kApplicationId + ".png";
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = files.getDefaultResourceRootPath() + name;
    engine::RefPtr<engine::Image> icon = engine::Image::create();
    if (!files.isFileExist(path) || !icon->initWithImageFile(path)) {
        ENGINE_LOG_DEBUG(kTag, "no window icon at %s", path.c_str());
        return;
    }
    window.setIcon(*icon);
}

}  // namespace

int runWindow(const HostOptions& options, const ApplicationFactory& makeApplication) {
    // SIGINT and SIGTERM are the host's (QuitSignals), so that they end the run with their own
    // exit codes rather than as a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Wayland compositors match a window to its desktop entry by this name (X11 by the
    // executable's name, which SDL uses there). Someone who set it knows better.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kApplicationId, 0);
    engine::SdlWindow::Options windowOptions;
    windowOptions.frameWidth = options.frameWidth;
    windowOptions.frameHeight = options.frameHeight;
    windowOptions.zoom = options.zoom;
    std::unique_ptr<engine::Application> app = makeApplication();
    if (app) {
        app->applicationWillLaunch();
    }
    std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::create(windowOptions);
    if (!window) {
        std::fprintf(stderr,
                     "mossgrove: no window could be opened (is there a display?); "
                     "try --headless --script FILE\n");
        return 1;
    }

    showIcon(*window);

    if (app && app->applicationDidFinishLaunching()) {
        while (pendingQuitSignal() == 0 && window->runFrame()) {
        }
    }
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    app.reset();
    window.reset();
    return 0;
}

}  // namespace mossgrove
