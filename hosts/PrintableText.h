#pragma once

#include <string>
#include <string_view>

namespace mossgrove {

// Text from the command line or a play script, made safe to show in a terminal: control bytes
// (C0, DEL and the C1 range, raw or UTF-8 encoded) and bytes that are not valid UTF-8 become
// \xNN, one per byte; everything else, other scripts and emoji included, is kept as it is.
std::string printable(std::string_view text);

}  // namespace mossgrove
