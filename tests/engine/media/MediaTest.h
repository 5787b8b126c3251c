#pragma once

#include <string>

#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessTestFixture.h"

namespace engine {

// A headless 64 x 64 frame (one point per pixel) with the game's resources and this folder's
// fixtures on the search paths.
class MediaTest : public HeadlessTest {
protected:
    void SetUp() override {
        FileUtils& files = FileUtils::getInstance();
        files.setDefaultResourceRootPath(MOSSGROVE_SOURCE_DIR "/Resources");
        files.setSearchPaths(
            {"ImageSource", "fonts", MOSSGROVE_SOURCE_DIR "/tests/engine/media/fixtures"});
        HeadlessTest::SetUp();
    }

    // Frame pixels (top-left origin) for a world point (bottom-left origin).
    Color4B worldPixel(float x, float y) {
        return pixel(static_cast<int>(x), kSize - 1 - static_cast<int>(y));
    }
};

}  // namespace engine
