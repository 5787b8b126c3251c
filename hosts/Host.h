#pragma once

#include <functional>
#include <memory>

#include "engine/director/Application.h"
#include "hosts/HostOptions.h"

namespace mossgrove {

using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;
// Called after the engine's services are set up and before the application is made, so the
// caller can hand the options to its own services (the album root, the permission answer...).
using ServicesConfigurator = std::function<void(const HostOptions&)>;

// Parses the command line and runs the application in a window, or headless with a play
// script. Returns the process exit code: 0 when the script ends or the game ends itself,
// 2 for a bad command line or script (with a message naming the problem), 1 when the host
// cannot run (no data folder, no GL, no display, unwritable output folder), 128 + the signal
// when SIGINT or SIGTERM ended the run (the handlers are installed here).
int hostMain(int argc, char** argv, const ApplicationFactory& makeApplication,
             const ServicesConfigurator& configure = {});

// The same with options already parsed (no signal handlers are installed). The data folder is
// looked up first (see findDataFolder).
int runHost(const HostOptions& options, const ApplicationFactory& makeApplication,
            const ServicesConfigurator& configure = {});

}  // namespace mossgrove
