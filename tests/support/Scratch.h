#pragma once

// Scratch folders for the files a test makes (screenshots, settings, a host's outputs), under
// GoogleTest's temporary folder and named after the test process, so that the several test
// processes ctest runs at once keep apart. The failure listener removes a test's folders when
// the test passes and keeps them when it fails, naming them in the failure output so that
// its shots can be looked at. Folders made outside a test (a suite's set-up) are settled when
// the program ends, by whether every test passed.

#include <string>

namespace testsupport {

// A fresh, empty folder "<temporary folder>/<name>_<process id>" (one left by an earlier run
// of the same process id is emptied first).
std::string scratchFolder(const std::string& name);

// Called by the failure listener as a test ends: removes the folders the test made when it
// passed, else keeps them and prints where they are.
void settleScratchFolders(bool passed);
// The same, as the program ends, for the folders made outside any test.
void settleSuiteScratchFolders(bool passed);

}  // namespace testsupport
