/*
 * Checks the text lines a RecordingAudioBackend keeps for the audio calls it gets, both in memory
 * and in a log file, and how it passes calls on to a backend it wraps. Most tests go through
 * SoundEngine, which has the fixture's recorder as its backend; the last one calls the backends
 * directly. Effect ids come from one running count, so an expected id depends on the effects
 * played before it in the same test.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

// This is the parent of the fixtures folder, so a file found there is logged with its folder, as
// fixtures/tone.ogg.
const std::string kAudioTestDir = MOSSGROVE_SOURCE_DIR "/tests/engine/audio";

class RecordingAudioBackendTest : public ::testing::Test {
protected:
    // The search path lets tests name a file as plain blip.ogg, while the root decides how its
    // path is shortened in the log. A new recorder for each test makes effect ids start at 1
    // again.
    void SetUp() override {
        FileUtils::getInstance().setDefaultResourceRootPath(kAudioTestDir);
        FileUtils::getInstance().setSearchPaths({"fixtures"});
        m_recorder = std::make_shared<RecordingAudioBackend>();
        SoundEngine::setBackend(m_recorder);
    }
    // The backend is static in SoundEngine and would otherwise keep this test's recorder in use
    // after the fixture is gone.
    void TearDown() override { SoundEngine::setBackend(nullptr); }

    std::shared_ptr<RecordingAudioBackend> m_recorder;
    SoundEngine m_sound;
};

// The steps share one recorder, so their order matters: the two effects get ids 1 and 2, which the
// stop, pause and resume steps then use, and the later effect gets 3. Volumes are logged after
// clamping to 0..1, so 1.7 gives 1.00 and -0.2 gives 0.00.
TEST_F(RecordingAudioBackendTest, LogsEachCallWithItsFileAndId) {
    struct Step {
        std::function<void(SoundEngine&)> call;
        // The log line the call should add; empty when it should add none.
        std::string line;
    };
    const std::vector<Step> steps = {
        {[](SoundEngine& s) { s.playBackgroundMusic("tone.ogg", true); },
         "playBackgroundMusic fixtures/tone.ogg loop"},
        {[](SoundEngine& s) { s.playBackgroundMusic("fixtures/blip.ogg", false); },
         "playBackgroundMusic fixtures/blip.ogg once"},
        {[](SoundEngine& s) { s.pauseBackgroundMusic(); }, "pauseBackgroundMusic"},
        {[](SoundEngine& s) { s.resumeBackgroundMusic(); }, "resumeBackgroundMusic"},
        {[](SoundEngine& s) { s.rewindBackgroundMusic(); }, "rewindBackgroundMusic"},
        {[](SoundEngine& s) { s.stopBackgroundMusic(); }, "stopBackgroundMusic keep"},
        {[](SoundEngine& s) { s.stopBackgroundMusic(true); }, "stopBackgroundMusic release"},
        {[](SoundEngine& s) { s.preloadBackgroundMusic("tone.ogg"); },
         "preloadBackgroundMusic fixtures/tone.ogg"},
        {[](SoundEngine& s) { s.playEffect("blip.ogg"); }, "playEffect fixtures/blip.ogg 1"},
        {[](SoundEngine& s) { s.playEffect("blip.wav", true); },
         "playEffect fixtures/blip.wav 2 loop"},
        {[](SoundEngine& s) { s.stopEffect(1); }, "stopEffect - 1"},
        {[](SoundEngine& s) { s.pauseEffect(2); }, "pauseEffect - 2"},
        {[](SoundEngine& s) { s.resumeEffect(2); }, "resumeEffect - 2"},
        {[](SoundEngine& s) { s.pauseAllEffects(); }, "pauseAllEffects"},
        {[](SoundEngine& s) { s.resumeAllEffects(); }, "resumeAllEffects"},
        {[](SoundEngine& s) { s.stopAllEffects(); }, "stopAllEffects"},
        {[](SoundEngine& s) { s.preloadEffect("blip.ogg"); }, "preloadEffect fixtures/blip.ogg"},
        {[](SoundEngine& s) { s.unloadEffect("blip.ogg"); }, "unloadEffect fixtures/blip.ogg"},
        {[](SoundEngine& s) { s.setBackgroundMusicVolume(0.5f); }, "setBackgroundMusicVolume 0.50"},
        {[](SoundEngine& s) { s.setEffectsVolume(1.7f); }, "setEffectsVolume 1.00"},
        {[](SoundEngine& s) { s.setEffectsVolume(-0.2f); }, "setEffectsVolume 0.00"},
        // Ids keep counting after stops: an id is never handed out twice.
        {[](SoundEngine& s) { s.playEffect("blip.ogg"); }, "playEffect fixtures/blip.ogg 3"},
        // Queries are not commands and leave no line.
        {[](SoundEngine& s) { (void)s.isBackgroundMusicPlaying(); }, ""},
    };
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        step.call(m_sound);
        if (!step.line.empty()) {
            expected.push_back(step.line);
        }
        // Compares the whole log after every step, so a missing, doubled or stray line is caught
        // at the call that caused it. It stops at the first mismatch because every later
        // comparison would fail too.
        ASSERT_EQ(m_recorder->lines(), expected) << "after the call logged as " << step.line;
    }
}

TEST_F(RecordingAudioBackendTest, FileOutsideTheResourceRootIsShownInFull) {
    const std::string outside = (std::filesystem::temp_directory_path() /
                                 ("mossgrove_audio_outside_" + std::to_string(::getpid()) + ".ogg"))
                                    .string();
    // Overwriting matters if an earlier run with the same process id left its copy behind: without
    // the option, copy_file would throw on an existing target.
    std::filesystem::copy_file(kAudioTestDir + "/fixtures/blip.ogg", outside,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(m_sound.playEffect(outside), 1u);
    EXPECT_EQ(m_recorder->lines(), std::vector<std::string>{"playEffect " + outside + " 1"});
    std::filesystem::remove(outside);
}

TEST_F(RecordingAudioBackendTest, MissingFileStartsNothingAndIsLoggedOnce) {
    testsupport::ExpectedErrors expectedErrors({"File not found"});
    setStandardErrorLogging(false);
    ScopedLogCapture capture;
    // Id 0 means that no effect was started. Neither miss may reach the recorder, and each file
    // name must appear in exactly one captured log line, so the failure is not reported again
    // further down.
    EXPECT_EQ(m_sound.playEffect("no_such_sound.ogg"), 0u);
    m_sound.playBackgroundMusic("no_such_music.ogg", true);
    setStandardErrorLogging(true);

    EXPECT_TRUE(m_recorder->lines().empty());
    EXPECT_EQ(capture.count("no_such_sound.ogg"), 1);
    EXPECT_EQ(capture.count("no_such_music.ogg"), 1);
    // The next real effect still gets the first id: a miss consumes none.
    EXPECT_EQ(m_sound.playEffect("blip.ogg"), 1u);
}

// Clearing drops the lines but not the count, so the only line left carries id 2. An id held from
// before the clear therefore cannot come to mean another effect.
TEST_F(RecordingAudioBackendTest, ClearEmptiesTheLogButIdsGoOn) {
    m_sound.playEffect("blip.ogg");
    m_recorder->clear();
    m_sound.playEffect("blip.ogg");
    EXPECT_EQ(m_recorder->lines(), std::vector<std::string>{"playEffect fixtures/blip.ogg 2"});
}

TEST_F(RecordingAudioBackendTest, LogFileGetsEachLineAsItHappens) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("mossgrove_audio_log_test_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(file);
    {
        // The inner scope closes this stream, so the line is on disk before the recorder opens the
        // same file.
        std::ofstream earlier(file);
        earlier << "earlier line\n";
    }
    // Without a second argument the recorder appends, which is why the earlier line is still first
    // when the file is read back.
    ASSERT_TRUE(m_recorder->setLogFile(file.string()));
    m_sound.playBackgroundMusic("tone.ogg", true);
    m_sound.playEffect("blip.ogg");

    // Read while the recorder still holds the file open: lines are written as they happen.
    std::ifstream in(file);
    std::vector<std::string> read;
    for (std::string line; std::getline(in, line);) {
        read.push_back(line);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"earlier line",
                                              "playBackgroundMusic fixtures/tone.ogg loop",
                                              "playEffect fixtures/blip.ogg 1"}));
    EXPECT_TRUE(m_recorder->setLogFile(""));
    m_sound.stopAllEffects();

    // Passing false starts the file afresh: the three lines read above are gone and only the pause
    // that follows is in it.
    ASSERT_TRUE(m_recorder->setLogFile(file.string(), false));
    m_sound.pauseBackgroundMusic();
    std::ifstream again(file);
    std::string all((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "pauseBackgroundMusic\n");
    EXPECT_TRUE(m_recorder->setLogFile(""));
    std::filesystem::remove(file);
}

TEST_F(RecordingAudioBackendTest, UnwritableLogFileIsRefusedWithALogLine) {
    testsupport::ExpectedErrors expectedErrors({"cannot open audio log"});
    setStandardErrorLogging(false);
    ScopedLogCapture capture;
    // The refusal affects the file alone; the recorder goes on keeping lines in memory, as the
    // effect played below shows.
    EXPECT_FALSE(m_recorder->setLogFile("/nonexistent-folder/audio.log"));
    setStandardErrorLogging(true);
    EXPECT_EQ(capture.count("/nonexistent-folder/audio.log"), 1);
    m_sound.playEffect("blip.ogg");
    EXPECT_EQ(m_recorder->lines().size(), 1u);
}

// The two effects played straight on the inner backend move its count to 2 without the recorder
// seeing them. The recorder must then return and log 3, the inner backend's id, where a count of
// its own would give 1. The paths are made up: called directly, the backends take them without
// looking for a file.
TEST(RecordingAudioBackendWrapping, ForwardsToTheWrappedBackendAndReportsItsIds) {
    auto inner = std::make_shared<SilentAudioBackend>();
    inner->playEffect("/x.ogg", false);
    inner->playEffect("/x.ogg", false);
    RecordingAudioBackend recorder(inner);

    EXPECT_EQ(recorder.playEffect("/a.ogg", false), 3u);
    recorder.playBackgroundMusic("/m.ogg", true);
    EXPECT_TRUE(inner->isBackgroundMusicPlaying());
    EXPECT_TRUE(recorder.isBackgroundMusicPlaying());
    recorder.pauseBackgroundMusic();
    // The pause and the volume are set on the recorder but read from the inner backend, which
    // shows that they were passed on and not just logged.
    EXPECT_FALSE(inner->isBackgroundMusicPlaying());
    recorder.setEffectsVolume(0.25f);
    EXPECT_FLOAT_EQ(inner->getEffectsVolume(), 0.25f);
    EXPECT_EQ(recorder.lines().front(), "playEffect /a.ogg 3");
}

}  // namespace
}  // namespace engine
