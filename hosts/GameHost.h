#pragma once

namespace mossgrove {

// `mossgrove`'s entry: the game's application with the desktop platform services, configured
// from the command line.
int gameHostMain(int argc, char** argv);

}  // namespace mossgrove
