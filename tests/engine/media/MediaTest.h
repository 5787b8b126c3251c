#pragma once

#include <string>

#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessTestFixture.h"
#include "scenario/Resources.h"

namespace engine {

// A headless 64 x 64 frame (one point per pixel) with the game's files and, after them, this
// folder's fixtures.
class MediaTest : public HeadlessTest {
protected:
    void SetUp() override {
        scenario::useGameFiles({MOSSGROVE_SOURCE_DIR "/tests/engine/media/fixtures"});
        HeadlessTest::SetUp();
    }

    // Frame pixels (top-left origin) for a world point (bottom-left origin).
    Color4B worldPixel(float x, float y) {
        return pixel(static_cast<int>(x), kSize - 1 - static_cast<int>(y));
    }
};

}  // namespace engine
