#pragma once

// A GL context without a stage, for scenarios that draw into canvases and frame buffers
// directly and need no director, no screen and no frames.

#include <memory>

#include "engine/platform/headless/HeadlessGLContext.h"

namespace scenario {

// A current headless context with the engine's shader programs loaded into it, or nullptr
// when none can be made (it logged why). The programs belong to the context: once it is gone,
// GLProgramCache::purge() forgets them.
std::unique_ptr<engine::HeadlessGLContext> openGLContext();

}  // namespace scenario
