#pragma once

#include "hosts/Host.h"

namespace mossgrove {

// Runs the application in an SDL window until it is closed or the game ends itself.
int runWindow(const HostOptions& options, const ApplicationFactory& makeApplication);

}  // namespace mossgrove
