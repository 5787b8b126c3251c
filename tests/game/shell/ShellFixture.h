#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "scenario/Resources.h"
#include "scenario/SoundLog.h"
#include "scenario/Stage.h"
#include "support/Scratch.h"

namespace shelltest {

inline const std::string kResources = scenario::resourceFolder();

// A fresh empty folder of this test process (ctest runs every test in a process of its own,
// several at once), removed when the test passes.
inline std::string freshDirectory(const std::string& name) {
    return testsupport::scratchFolder(name);
}

// The game's files through the launch's search paths, settings in a folder of their own, and a
// recorder as the audio backend.
inline std::shared_ptr<engine::RecordingAudioBackend> useGameEnvironment(
    const std::string& settingsName) {
    scenario::useGameFiles();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(freshDirectory(settingsName));
    return scenario::recordSound();
}

inline int countLines(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// One headless GL platform (and the director on it) per suite; a context costs tens of ms.
class GLSceneTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { makePlatform(768, 1024); }
    static void TearDownTestSuite() {
        s_platform.reset();
        engine::SoundEngine::setBackend(nullptr);
    }

protected:
    static void makePlatform(int width, int height) {
        s_platform.reset();
        s_platform = scenario::openStage({width, height});
    }
    void SetUp() override {
        ASSERT_NE(s_platform, nullptr) << "no headless GL context";
        m_audio = useGameEnvironment("shell_gl");
        engine::Director::getInstance()->reset();
    }
    void TearDown() override { scenario::clearStage(*s_platform); }

    static inline std::unique_ptr<engine::HeadlessPlatform> s_platform;
    std::shared_ptr<engine::RecordingAudioBackend> m_audio;
};

}  // namespace shelltest
