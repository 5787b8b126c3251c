#pragma once

#include "hosts/Host.h"

namespace mossgrove {

// Runs the play script of the options on virtual time (60 frames per second) and returns the
// exit code (see hostMain).
int runHeadless(const HostOptions& options, const ApplicationFactory& makeApplication);

}  // namespace mossgrove
