/*
 * Runs the SDL_mixer backend on SDL's disk and dummy drivers, and judges it by its own answers, by
 * the mixer's state and by the samples it leaves in a file. The fixture chooses the driver through
 * the environment, which has to be set before a test calls open(). Waits are measured in audio
 * time, taken from the growth of the output file, or end when the backend reports a change. Tests
 * that inspect the sound itself destroy the backend first and read the file afterwards.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

const std::string kFixtures = MOSSGROVE_SOURCE_DIR "/tests/engine/audio/fixtures";
const std::string kBlip = kFixtures + "/blip.ogg";  // 0.05 s
const std::string kTone = kFixtures + "/tone.ogg";  // 1.0 s
const std::string kBlipWav = kFixtures + "/blip.wav";

// SDL's disk driver writes the mixed samples to a file. With no delay it runs many times faster
// than real time, so a second of audio passes in a few tens of milliseconds.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run in parallel processes from writing to
        // the same file. Removing a leftover first keeps old bytes out of secondsWritten().
        m_output = std::filesystem::temp_directory_path() /
                   ("mossgrove_audio_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        std::filesystem::remove(m_output);
        // The last argument overwrites an existing value, so a driver set in the developer's
        // shell, or by an earlier test, does not leak in.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    void TearDown() override {
        // The fallback sets an overriding hint; later tests in this process choose again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(m_output);
    }

    // Waits on the audio thread, which runs on its own; bounded so a fault fails, not hangs.
    template <typename Condition>
    static bool eventually(Condition condition) {
        // The steady clock is immune to changes of the system time. The condition is tested before
        // the limit, so one that already holds returns true without waiting.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    }

    // Seconds of audio the driver has written so far.
    double secondsWritten() const {
        // These stay zero when no device is open, and the frequency test below then yields 0.0
        // instead of dividing by zero.
        int frequency = 0;
        uint16_t format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        std::error_code error;
        const auto bytes = std::filesystem::file_size(m_output, error);
        // One frame holds a sample for each channel: 2 channels of 16 bits make 2 * 16 / 8 = 4
        // bytes, so at 44100 Hz a file of 176400 bytes is one second.
        const int frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8;
        return error || frequency == 0 ? 0.0 : double(bytes) / (double(frequency) * frameBytes);
    }

    bool waitForAudioTime(double seconds) const {
        // The target counts from what is already written, so successive waits in one test add up:
        // 1.5 s asked for when 3.0 s are written ends at 4.5 s.
        const double target = secondsWritten() + seconds;
        return eventually([&] { return secondsWritten() >= target; });
    }

    // Call this after the backend is destroyed, or the end of the sound may still be unwritten.
    // The bytes are taken as 16-bit samples in native order, and an odd last byte is dropped: 5
    // bytes give 2 samples.
    std::vector<int16_t> writtenSamples() const {
        std::ifstream in(m_output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    std::filesystem::path m_output;
};

int peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t sample : samples) {
        // Widened to int before abs, because the magnitude of -32768 is 32768, which int16_t
        // cannot hold.
        peak = std::max(peak, std::abs(int(sample)));
    }
    return peak;
}

TEST_F(SdlMixerAudioBackendTest, PlaysAndStopsAnEffectAndLoopsMusicIntoTheDiskDriver) {
    auto backend = SdlMixerAudioBackend::open();
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->driverName(), "disk");
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // writtenSamples() reads the file as native 16-bit samples, so with another format the peak
    // checked at the end would mean nothing.
    ASSERT_EQ(format, AUDIO_S16SYS);

    const unsigned int looped = backend->playEffect(kTone, true);
    ASSERT_NE(looped, 0u);
    // The tone lasts 1.0 s, so after 1.5 s an effect that was not looped would have ended.
    ASSERT_TRUE(waitForAudioTime(1.5));
    EXPECT_TRUE(backend->isEffectPlaying(looped)) << "a looped effect outlives its length";
    backend->stopEffect(looped);
    EXPECT_FALSE(backend->isEffectPlaying(looped));

    const unsigned int once = backend->playEffect(kBlip, false);
    // Ids grow and are not reused, even though the stopped effect has given its channel back.
    EXPECT_GT(once, looped);
    EXPECT_TRUE(eventually([&] { return !backend->isEffectPlaying(once); }));

    backend->playBackgroundMusic(kTone, true);
    EXPECT_TRUE(backend->isBackgroundMusicPlaying());
    // Long enough for the 1.0 s track to have started over twice.
    ASSERT_TRUE(waitForAudioTime(2.5));
    EXPECT_TRUE(backend->isBackgroundMusicPlaying()) << "the looped track ended";

    backend->pauseBackgroundMusic();
    EXPECT_FALSE(backend->isBackgroundMusicPlaying());
    backend->resumeBackgroundMusic();
    EXPECT_TRUE(backend->isBackgroundMusicPlaying());

    // Replaces the looping track without a stop in between; the new call's loop flag has to win,
    // or the wait below times out.
    backend->playBackgroundMusic(kTone, false);
    EXPECT_TRUE(eventually([&] { return !backend->isBackgroundMusicPlaying(); }))
        << "a track played once must end";
    backend.reset();  // closes the device, flushing the file

    const std::vector<int16_t> samples = writtenSamples();
    ASSERT_FALSE(samples.empty());
    // The fixtures are sines at half of full scale.
    EXPECT_GT(peak(samples), 8000);
}

// Guards against an id that outlives its sound: the mixer hands the freed channel to the next
// effect, and stopping the old id must not silence the new one.
TEST_F(SdlMixerAudioBackendTest, FinishedOrUnknownIdsTouchNothing) {
    auto backend = SdlMixerAudioBackend::open();
    ASSERT_NE(backend, nullptr);

    const unsigned int first = backend->playEffect(kTone, false);
    const int channel = backend->channelOfEffect(first);
    ASSERT_GE(channel, 0);
    // The channel has to be free before the second effect starts, or the mixer would give that one
    // a different channel.
    ASSERT_TRUE(eventually([&] { return !backend->isEffectPlaying(first); }));

    // Looped, because a 0.05 s blip played once could end by itself during the checks and look
    // like one stopped by a stale id.
    const unsigned int second = backend->playEffect(kBlipWav, true);
    ASSERT_EQ(backend->channelOfEffect(second), channel) << "the test needs the channel reused";
    // Three kinds of id without a sound: one that has finished, the 0 that playEffect returns on
    // failure, and one not issued yet.
    for (unsigned int stale : {first, 0u, second + 100}) {
        backend->stopEffect(stale);
        backend->pauseEffect(stale);
        EXPECT_TRUE(backend->isEffectPlaying(second)) << "stale id " << stale;
        // The mixer is asked directly, so a pause that reached the wrong channel shows even if the
        // backend's own answer does not reveal it.
        EXPECT_EQ(Mix_Paused(channel), 0) << "stale id " << stale;
    }
    backend->pauseEffect(second);
    EXPECT_EQ(Mix_Paused(channel), 1);
    backend->resumeEffect(second);
    backend->stopEffect(second);
    EXPECT_FALSE(backend->isEffectPlaying(second));
}

TEST_F(SdlMixerAudioBackendTest, AddsChannelsWhenAllAreBusy) {
    auto backend = SdlMixerAudioBackend::open();
    ASSERT_NE(backend, nullptr);
    std::vector<unsigned int> ids;
    // SDL_mixer starts with 8 channels by default, well below 40. Looping keeps the earlier
    // effects busy, so the later ones cannot simply take over finished channels.
    for (int i = 0; i < 40; ++i) {
        ids.push_back(backend->playEffect(kBlipWav, true));
    }
    for (unsigned int id : ids) {
        EXPECT_TRUE(backend->isEffectPlaying(id)) << "effect " << id;
    }
    backend->stopAllEffects();
    for (unsigned int id : ids) {
        EXPECT_FALSE(backend->isEffectPlaying(id)) << "effect " << id;
    }
}

// Channels added when all are busy start at full volume unless the backend applies its own.
TEST_F(SdlMixerAudioBackendTest, ZeroVolumeSilencesMusicAndEveryChannel) {
    auto backend = SdlMixerAudioBackend::open();
    ASSERT_NE(backend, nullptr);
    // Both volumes are set before anything plays, so the setting has to carry over to channels
    // that are added later and to a track that starts later.
    backend->setEffectsVolume(0.0f);
    backend->setBackgroundMusicVolume(0.0f);
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(backend->playEffect(kBlipWav, true), 0u);
    }
    backend->playBackgroundMusic(kTone, true);
    ASSERT_TRUE(waitForAudioTime(0.5));
    backend.reset();
    const std::vector<int16_t> samples = writtenSamples();
    // An empty file would also have a peak of 0 and let the test pass without any sound having
    // been mixed.
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(peak(samples), 0);
}

TEST_F(SdlMixerAudioBackendTest, UnloadStopsTheSoundsOfThatFileOnly) {
    auto backend = SdlMixerAudioBackend::open();
    ASSERT_NE(backend, nullptr);
    // Both effects loop, so neither can end by itself: a stopped one was stopped by the unload.
    const unsigned int wav = backend->playEffect(kBlipWav, true);
    const unsigned int ogg = backend->playEffect(kTone, true);
    backend->unloadEffect(kBlipWav);
    EXPECT_FALSE(backend->isEffectPlaying(wav));
    EXPECT_TRUE(backend->isEffectPlaying(ogg));
    EXPECT_NE(backend->playEffect(kBlipWav, false), 0u) << "an unloaded file loads again";
}

TEST_F(SdlMixerAudioBackendTest, UnreadableFilesPlayNothingWithOneLineEach) {
    testsupport::ExpectedErrors expectedErrors({"cannot load sound", "cannot load music"});
    const std::filesystem::path corrupt = m_output.string() + ".ogg";
    // The text begins with the mark of an Ogg page, so a look at the first bytes alone would take
    // it for a sound.
    std::ofstream(corrupt) << "OggS but not really an ogg stream";
    auto backend = SdlMixerAudioBackend::open();
    ASSERT_NE(backend, nullptr);

    setStandardErrorLogging(false);
    ScopedLogCapture capture;
    EXPECT_EQ(backend->playEffect(corrupt.string(), false), 0u);
    backend->playBackgroundMusic(corrupt.string(), true);
    EXPECT_EQ(backend->playEffect("/no/such/file.wav", false), 0u);
    setStandardErrorLogging(true);

    EXPECT_FALSE(backend->isBackgroundMusicPlaying());
    // One line from the effect and one from the music: each failed call reports the file for
    // itself.
    EXPECT_EQ(capture.count(corrupt.string()), 2);
    EXPECT_EQ(capture.count("/no/such/file.wav"), 1);
    EXPECT_NE(backend->playEffect(kBlip, false), 0u);
    // TearDown removes only m_output, so this second file has to be cleaned up here.
    std::filesystem::remove(corrupt);
}

TEST_F(SdlMixerAudioBackendTest, FallsBackToTheDummyDriverWithOneLogLine) {
    testsupport::ExpectedErrors expectedErrors({"no audio device"});
    // Replaces the disk driver chosen in SetUp, before open() reads it, with a name that SDL does
    // not know.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    setStandardErrorLogging(false);
    ScopedLogCapture capture;
    auto backend = SdlMixerAudioBackend::open();
    setStandardErrorLogging(true);

    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->driverName(), "dummy");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("dummy"));
    const unsigned int id = backend->playEffect(kTone, false);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(backend->isEffectPlaying(id));
}

TEST_F(SdlMixerAudioBackendTest, OnlyOneInstanceOpensAtATime) {
    testsupport::ExpectedErrors expectedErrors({"audio backend is already open"});
    auto first = SdlMixerAudioBackend::open();
    ASSERT_NE(first, nullptr);
    setStandardErrorLogging(false);
    ScopedLogCapture capture;
    EXPECT_EQ(SdlMixerAudioBackend::open(), nullptr);
    setStandardErrorLogging(true);
    EXPECT_EQ(capture.lines().size(), 1u);
    // The first backend has to be gone before the next open(), which shows that the refusal lasts
    // only as long as an instance lives.
    first.reset();
    EXPECT_NE(SdlMixerAudioBackend::open(), nullptr);
}

}  // namespace
}  // namespace engine
