/*
 * Checks the detection of damaged sound files at two levels. The first tests hand bytes straight
 * to soundDataFault, which answers with an empty string for a whole file and with a description
 * for a damaged one. The last goes through SoundEngine with a recording backend, to see that a
 * damaged file is logged and kept from the backend.
 */
#include "engine/audio/SoundFileCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;
const std::string kFixtures = MOSSGROVE_SOURCE_DIR "/tests/engine/audio/fixtures";

// A file that cannot be opened gives no bytes, which faultOf reports as an empty file, so a
// missing fixture fails its test rather than passing.
Bytes read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string faultOf(const Bytes& data) {
    return soundDataFault(data.data(), data.size());
}

// Where each Ogg page starts.
std::vector<size_t> pageStarts(const Bytes& data) {
    std::vector<size_t> starts;
    // Written as i + 4 <= size because size - 4 would wrap round to a huge number for data shorter
    // than 4 bytes.
    for (size_t i = 0; i + 4 <= data.size(); ++i) {
        if (std::equal(data.begin() + i, data.begin() + i + 4, "OggS")) {
            starts.push_back(i);
        }
    }
    return starts;
}

TEST(SoundFileCheck, EveryShippedSoundAndFixtureIsWhole) {
    std::vector<std::string> files = {kFixtures + "/blip.ogg", kFixtures + "/tone.ogg",
                                      kFixtures + "/blip.wav"};
    for (const auto& entry :
         std::filesystem::directory_iterator(MOSSGROVE_SOURCE_DIR "/Resources/Music")) {
        files.push_back(entry.path().string());
    }
    for (const std::string& file : files) {
        EXPECT_EQ(faultOf(read(file)), "") << file;
    }
}

// The damaged files of the fixtures, and damage made here to whole ones: each is refused with
// words that say what is wrong.
TEST(SoundFileCheck, DamagedFilesAreRefusedSayingWhatIsWrong) {
    const Bytes tone = read(kFixtures + "/tone.ogg");
    const std::vector<size_t> pages = pageStarts(tone);
    // The cuts below use pages[1] and pages[2], so they need at least three pages.
    ASSERT_GE(pages.size(), 3u);
    const Bytes wav = read(kFixtures + "/blip.wav");

    // Ends exactly where the last page began. The pages that remain are whole, so only the absence
    // of the one marked as last gives the cut away.
    Bytes cutAtAPage(tone.begin(), tone.begin() + static_cast<ptrdiff_t>(pages.back()));
    // Keeps the first page, leaves out the second and goes on from the third. Each remaining page
    // still matches its checksum; the gap shows in the page numbers.
    Bytes pageMissing(tone.begin(), tone.begin() + static_cast<ptrdiff_t>(pages[1]));
    pageMissing.insert(pageMissing.end(), tone.begin() + static_cast<ptrdiff_t>(pages[2]),
                       tone.end());
    Bytes trailing = tone;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    Bytes mp3InWav = wav;
    // The RIFF header takes 12 bytes and the chunk's own header 8, so the tag starts at offset 20.
    mp3InWav[20] = 0x55;  // the format tag of the "fmt " chunk
    const char png[] = "\x89PNG\r\n\x1a\n rest";

    const struct {
        const char* what;
        Bytes data;
        const char* fault;
    } cases[] = {
        {"music cut short", read(kFixtures + "/music-cut.ogg"), "cut short inside a page"},
        {"a flipped bit", read(kFixtures + "/button-flipped.ogg"), "fails its checksum"},
        {"cut at a page boundary", cutAtAPage, "has no last page"},
        {"a page taken out", pageMissing, "a page missing"},
        {"bytes after the end", trailing, "not an Ogg page"},
        {"a WAV cut short", read(kFixtures + "/blip-cut.wav"), "cut short"},
        {"a WAV of compressed data", mp3InWav, "not plain samples"},
        {"a picture", Bytes(png, png + sizeof png), "neither OGG Vorbis nor WAV"},
        {"nothing", Bytes(), "an empty file"},
    };
    for (const auto& c : cases) {
        // Looks for a part of the message, so the wording around it may change freely.
        EXPECT_NE(faultOf(c.data).find(c.fault), std::string::npos)
            << c.what << ": \"" << faultOf(c.data) << "\"";
    }
}

// Guards the silence of damaged sounds: backends that never decode (the headless host's) or
// stream (a device's music) did not notice them, so nothing was logged.
TEST(SoundFileCheck, ADamagedSoundIsNamedOnceAndNeverReachesTheBackend) {
    FileUtils::getInstance().setDefaultResourceRootPath(kFixtures);
    FileUtils::getInstance().setSearchPaths({});
    auto recorder = std::make_shared<RecordingAudioBackend>();
    SoundEngine::setBackend(recorder);
    testsupport::ExpectedErrors expected({"is damaged"});
    ScopedLogCapture log;

    SoundEngine sound;
    // Four calls on two damaged files: playing and preloading the same file must give one log line
    // between them, hence two lines in total below.
    sound.playBackgroundMusic("music-cut.ogg", true);
    sound.preloadBackgroundMusic("music-cut.ogg");
    EXPECT_EQ(sound.playEffect("button-flipped.ogg"), 0u);
    sound.preloadEffect("button-flipped.ogg");
    // Id 1 shows that the refused effect used up no id of the recorder.
    EXPECT_EQ(sound.playEffect("blip.ogg"), 1u);

    EXPECT_EQ(recorder->lines(), (std::vector<std::string>{"playEffect blip.ogg 1"}));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count(kFixtures + "/music-cut.ogg\" is damaged (cut short"), 1);
    EXPECT_EQ(log.count(kFixtures + "/button-flipped.ogg\" is damaged (the page"), 1);
    SoundEngine::setBackend(nullptr);
}

}  // namespace
}  // namespace engine
