#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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

namespace shelltest {

inline const std::string kResources = std::string(MOSSGROVE_SOURCE_DIR) + "/Resources";

// A fresh empty folder under the test temp dir, of this process alone: ctest runs every test
// in a process of its own, several at once.
inline std::string freshDirectory(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The game's files through the launch's search paths, settings in a folder of their own, and a
// recorder as the audio backend.
inline std::shared_ptr<engine::RecordingAudioBackend> useGameEnvironment(
    const std::string& settingsName) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(kResources);
    files.setSearchPaths({"ImageSource", "Music", "fonts"});
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStorageDirectory(freshDirectory(settingsName));
    auto recorder = std::make_shared<engine::RecordingAudioBackend>();
    engine::SoundEngine::setBackend(recorder);
    return recorder;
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
        engine::HeadlessPlatform::Options options;
        options.frameWidth = width;
        options.frameHeight = height;
        s_platform = engine::HeadlessPlatform::create(options);
    }
    void SetUp() override {
        ASSERT_NE(s_platform, nullptr) << "no headless GL context";
        m_audio = useGameEnvironment("shell_gl");
        engine::Director::getInstance()->reset();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        s_platform->step(1);
        engine::AutoreleasePool::current().clear();
    }

    static inline std::unique_ptr<engine::HeadlessPlatform> s_platform;
    std::shared_ptr<engine::RecordingAudioBackend> m_audio;
};

}  // namespace shelltest
