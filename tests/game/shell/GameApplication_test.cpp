#include <gtest/gtest.h>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/GameApplication.h"
#include "ShellFixture.h"
#include "engine/director/Director.h"

namespace {

// Going to the background stops the frame loop and pauses the music whatever the setting;
// coming back restarts the loop and resumes the music only when it is on.
TEST(GameApplicationHooks, BackgroundStopsTheLoopAndForegroundResumesOnlyEnabledMusic) {
    auto recorder = shelltest::useGameEnvironment("shell_hooks");
    cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
    engine::Director* director = engine::Director::getInstance();
    struct Case {
        bool musicOn;
        std::vector<std::string> audioLines;
    };
    const Case cases[] = {
        {true, {"pauseBackgroundMusic", "resumeBackgroundMusic"}},
        {false, {"pauseBackgroundMusic"}},
    };
    GameApplication application;
    for (const Case& c : cases) {
        audio->musicEnabled = c.musicOn;
        recorder->clear();
        application.applicationDidEnterBackground();
        EXPECT_FALSE(director->isAnimating()) << "music " << c.musicOn;
        application.applicationWillEnterForeground();
        EXPECT_TRUE(director->isAnimating()) << "music " << c.musicOn;
        EXPECT_EQ(recorder->lines(), c.audioLines) << "music " << c.musicOn;
    }
    audio->musicEnabled = false;
    engine::SoundEngine::setBackend(nullptr);
}

}  // namespace
