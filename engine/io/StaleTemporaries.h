#pragma once

#include <string>
#include <vector>

namespace engine {

// Removes the temporaries that writers killed mid-write left in a folder. A pattern is a file
// name in which "{pid}" stands for the writer's process id and "{n}" for a counter, each one or
// more decimal digits (a placeholder is never followed by a digit in the pattern). A regular
// file whose name matches a pattern exactly, and whose every {pid} is neither this process nor
// a running one, is removed; nothing else is touched (other names, folders, links, the files of
// a live writer). Each removal is logged with the file's path. Returns how many were removed.
int removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& patterns);

}  // namespace engine
