#include "hosts/GameHost.h"

#include <memory>

#include "Classes/Base/GameApplication.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "hosts/Host.h"

namespace mossgrove {

int gameHostMain(int argc, char** argv) {
    return hostMain(
        argc, argv, [] { return std::make_unique<GameApplication>(); },
        [](const HostOptions& options) {
            DesktopServices* services = DesktopServices::getInstance();
            services->setAlbumRoot(options.albumDirectory);
            services->setDenyPermissions(options.denyPermissions);
            services->setHeadless(options.headless);
        });
}

}  // namespace mossgrove
