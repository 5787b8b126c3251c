#include "hosts/GameHost.h"

#include <memory>

#include "Classes/Base/GameApplication.h"
#include "Classes/crossplatformapi/BackgroundWork.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "hosts/Host.h"

namespace mossgrove {

int gameHostMain(int argc, char** argv) {
    const int code = hostMain(
        argc, argv, [] { return std::make_unique<GameApplication>(); },
        [](const HostOptions& options) {
            DesktopServices* services = DesktopServices::getInstance();
            services->setAlbumRoot(options.albumDirectory);
            services->setDenyPermissions(options.denyPermissions);
            services->setHeadless(options.headless);
            // Headless runs keep photo saves on the engine thread, so that the alert comes at
            // the same frame every run.
            BackgroundWork::useWorkerThread(!options.headless);
        });
    // A photo still being written is finished before the process goes.
    BackgroundWork::useWorkerThread(false);
    return code;
}

}  // namespace mossgrove
