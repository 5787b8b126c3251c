/*
 * Checks what installHostAudio() leaves behind for silent and for device output, by playing sounds
 * through SoundEngine and looking at the log file or the mixer. The backend is static state of
 * SoundEngine shared by all its objects, so each test ends by setting it to null.
 */
#include "engine/audio/HostAudio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

const std::string kFixtures = MOSSGROVE_SOURCE_DIR "/tests/engine/audio/fixtures";
const std::string kTone = kFixtures + "/tone.ogg";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(HostAudio, LogFileIsStartedAfreshAndGetsEveryCall) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("mossgrove_host_audio_" + std::to_string(::getpid()) + ".log");
    // This line must be gone from the final comparison, which shows that the install empties an
    // existing log.
    std::ofstream(file) << "from an earlier run\n";

    // With the fixtures folder itself as the root, the log shows the full path in kTone as plain
    // tone.ogg.
    FileUtils::getInstance().setDefaultResourceRootPath(kFixtures);
    auto recorder = installHostAudio(AudioOutput::Silent, file.string());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(&SoundEngine::backend(), recorder.get());
    SoundEngine sound;
    sound.playBackgroundMusic(kTone, true);
    EXPECT_EQ(sound.playEffect(kTone), 1u);
    EXPECT_FALSE(sound.willPlayBackgroundMusic());
    SoundEngine::setBackend(nullptr);

    EXPECT_EQ(readFile(file), "playBackgroundMusic tone.ogg loop\nplayEffect tone.ogg 1\n");
    std::filesystem::remove(file);
}

TEST(HostAudio, DeviceOutputRecordsOverTheMixerAndAnUnopenableLogIsSkipped) {
    testsupport::ExpectedErrors expectedErrors({"cannot open audio log"});
    // Must be set before the install opens the audio device; SDL's dummy driver lets that work on
    // a machine without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setStandardErrorLogging(false);
    ScopedLogCapture capture;
    auto recorder = installHostAudio(AudioOutput::Device, "/nonexistent-folder/audio.log");
    setStandardErrorLogging(true);

    // A log that cannot be opened costs only the recorder: the mixer is still installed, as the
    // checks below show.
    EXPECT_EQ(recorder, nullptr);
    EXPECT_EQ(capture.count("/nonexistent-folder/audio.log"), 1);
    auto* mixer = dynamic_cast<SdlMixerAudioBackend*>(&SoundEngine::backend());
    ASSERT_NE(mixer, nullptr);
    SoundEngine sound;
    EXPECT_TRUE(mixer->isEffectPlaying(sound.playEffect(kTone)));
    // A second install closes the mixer before opening it again.
    EXPECT_NE(dynamic_cast<SdlMixerAudioBackend*>(
                  (installHostAudio(AudioOutput::Device), &SoundEngine::backend())),
              nullptr);
    SoundEngine::setBackend(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
