/*
 * Checks AudioEngine by the calls that reach a recording backend, so no sound has to be heard. The
 * fixture installs the recorder and gives the engine a table from sound names to files; tests then
 * play, stop or switch sound and compare the recorded lines. Returned ids, stored settings and log
 * lines cover what the backend cannot show. Tests that look only at a later step clear the
 * recorder just before it.
 */
#include <gtest/gtest.h>

#include "Classes/Base/AudioEngine.h"
#include "ShellFixture.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "support/AssertionRecorder.h"
#include "support/FailureListener.h"

namespace {

using shelltest::countLines;

// Builds the same shape a plist sound entry has: a map holding the file under "FileName".
engine::Value entry(const char* file) {
    return engine::Value(engine::ValueMap{{"FileName", engine::Value(file)}});
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_recorder = shelltest::useGameEnvironment("shell_audio");
        // ButtonMusic and ClickMusic name one file on purpose, which the shared entry test relies
        // on.
        m_audio.setSoundInfo({{"ButtonMusic", entry("button.ogg")},
                              {"ClickMusic", entry("button.ogg")},
                              {"NoMusic", entry("no.ogg")},
                              {"MenuBGMMusic", entry("menu_bgm.ogg")}});
    }
    // The backend is static, so it would otherwise stay installed after this fixture is gone.
    void TearDown() override { engine::SoundEngine::setBackend(nullptr); }

    std::vector<std::string> lines() const { return m_recorder->lines(); }

    std::shared_ptr<engine::RecordingAudioBackend> m_recorder;
    cpp_cgame::AudioEngine m_audio;
};

TEST_F(AudioEngineTest, EffectsOffStartNothingAndRecordNothing) {
    m_audio.setEffectEnabled(false);
    EXPECT_EQ(m_audio.playEffect("ButtonMusic"), 0u);
    m_audio.stopEffect("ButtonMusic");
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(m_audio.getEffectIds().empty());
    // The default passed is true, so reading false proves that the setting was really stored.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("EffectState", true));
}

TEST_F(AudioEngineTest, StoppingAfterTwoStartsStopsOnlyTheSecond) {
    m_audio.setEffectEnabled(true);
    const unsigned int first = m_audio.playEffect("NoMusic");
    const unsigned int second = m_audio.playEffect("NoMusic");
    // Without two distinct, nonzero ids, the stop line could not show which start was stopped.
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    m_recorder->clear();
    m_audio.stopEffect("NoMusic");
    EXPECT_EQ(lines(), std::vector<std::string>{"stopEffect - " + std::to_string(second)});
}

// Ids are kept per file, not per name. If the two starts returned 1 and 2, the single entry would
// hold 2, and stopping ButtonMusic would stop 2 although ClickMusic started it.
TEST_F(AudioEngineTest, NamesOfOneFileShareOneEntry) {
    m_audio.setEffectEnabled(true);
    m_audio.playEffect("ButtonMusic");
    const unsigned int click = m_audio.playEffect("ClickMusic");
    EXPECT_EQ(m_audio.getEffectIds().size(), 1u);
    m_recorder->clear();
    m_audio.stopEffect("ButtonMusic");
    EXPECT_EQ(lines(), std::vector<std::string>{"stopEffect - " + std::to_string(click)});
}

TEST_F(AudioEngineTest, MusicOffThenOnResumesThePausedTrack) {
    // The capture must begin before the first switch, because the sequence on, off, on is expected
    // to log 1 twice and 0 once.
    engine::ScopedLogCapture log;
    m_audio.setBackgroundMusicEnabled(true);
    m_audio.playBackgroundMusic("MenuBGMMusic", true);
    m_audio.setBackgroundMusicEnabled(false);
    EXPECT_FALSE(m_audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("BackgroundState", true));
    m_audio.setBackgroundMusicEnabled(true);
    EXPECT_TRUE(m_audio.isBackgroundMusicPlaying());
    // The recorder is not cleared in this test, so a count of one shows that switching back on
    // resumed the track without starting it again.
    EXPECT_EQ(countLines(lines(), "playBackgroundMusic Music/menu_bgm.ogg loop"), 1);
    EXPECT_EQ(log.count("set background musci 0 at 0x"), 1);
    EXPECT_EQ(log.count("set background musci 1 at 0x"), 2);
}

TEST_F(AudioEngineTest, MusicOnWithNoTrackEverStartedStaysSilent) {
    m_audio.setBackgroundMusicEnabled(false);
    // A play request made while music is off is not remembered, so switching on later finds
    // nothing to resume.
    m_audio.playBackgroundMusic("MenuBGMMusic", true);
    m_audio.setBackgroundMusicEnabled(true);
    EXPECT_FALSE(m_audio.isBackgroundMusicPlaying());
    EXPECT_EQ(countLines(lines(), "playBackgroundMusic"), 0);
    // Resuming from the background with music off leaves it silent too.
    m_audio.setBackgroundMusicEnabled(false);
    m_recorder->clear();
    m_audio.resumeBackgroundMusic();
    EXPECT_TRUE(lines().empty());
}

TEST_F(AudioEngineTest, UnknownNamePlaysNothingAndIsLoggedOnce) {
    testsupport::ExpectedErrors expectedErrors({"no sound file for the sound name"});
    engine::ScopedLogCapture log;
    m_audio.setEffectEnabled(true);
    EXPECT_EQ(m_audio.playEffect("NoSuchMusic"), 0u);
    EXPECT_EQ(m_audio.playEffect("NoSuchMusic"), 0u);
    m_audio.stopEffect("NoSuchMusic");
    EXPECT_TRUE(lines().empty());
    // Two plays and one stop look up the same unknown name, yet only the first lookup logs it.
    EXPECT_EQ(log.count("NoSuchMusic"), 1);
}

TEST_F(AudioEngineTest, EmptySoundTableIsAnAssertionAndPlaysNothing) {
    testsupport::AssertionRecorder assertions;
    cpp_cgame::AudioEngine bare;
    // Effects must be on here, since with them off playEffect returns 0 whatever the table holds.
    bare.setEffectEnabled(true);
    EXPECT_EQ(bare.playEffect("ButtonMusic"), 0u);
    EXPECT_EQ(assertions.count("No sound file names"), 1);
    EXPECT_TRUE(lines().empty());
}

}  // namespace
