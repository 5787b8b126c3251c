#include "hosts/GameHost.h"

#include <memory>

#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "hosts/Host.h"

namespace mossgrove {
namespace {

// Stands in for the game's application until its launch exists: one empty scene on a
// clear screen.
class ClearScreenApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director* director = engine::Director::getInstance();
        director->setClearColor({0.55f, 0.78f, 0.45f, 1.0f});
        director->runWithScene(engine::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance()->startAnimation();
    }
};

}  // namespace

int gameHostMain(int argc, char** argv) {
    return hostMain(
        argc, argv, [] { return std::make_unique<ClearScreenApplication>(); },
        [](const HostOptions& options) {
            DesktopServices* services = DesktopServices::getInstance();
            services->setAlbumRoot(options.albumDirectory);
            services->setDenyPermissions(options.denyPermissions);
            services->setHeadless(options.headless);
        });
}

}  // namespace mossgrove
