// The browser build's sound decoding (stb_vorbis, and WAV read by hand), on the same files the
// desktop's mixer tests play.
#include "engine/audio/web/SoundDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Ends in a slash, so bytesOf can append a bare file name.
const std::string kFixtures = MOSSGROVE_SOURCE_DIR "/tests/engine/audio/fixtures/";

std::vector<uint8_t> bytesOf(const std::string& name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int peak(const std::vector<int16_t>& samples) {
    int most = 0;
    for (int16_t s : samples) {
        most = std::max(most, std::abs(static_cast<int>(s)));
    }
    return most;
}

TEST(SoundDecoderTest, DecodesTheFixturesToTheirSines) {
    struct Case {
        const char* file;
        int channels;
        int sampleRate;
    };
    for (const Case& c :
         {Case{"blip.wav", 1, 22050}, Case{"blip.ogg", 1, 22050}, Case{"tone.ogg", 1, 22050}}) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> data = bytesOf(c.file);
        // Stops here when a fixture is missing, instead of blaming the decoder for having no data.
        ASSERT_FALSE(data.empty());
        DecodedSound sound;
        // An empty string means success; otherwise the returned text is the reason for the
        // refusal.
        EXPECT_EQ(decodeSound(data.data(), data.size(), sound), "");
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.sampleRate, c.sampleRate);
        // Sines at half of full scale.
        EXPECT_NEAR(peak(sound.samples), 16384, 1500);
    }
    // The same blip, whichever way it was stored.
    DecodedSound wav, ogg;
    const std::vector<uint8_t> wavData = bytesOf("blip.wav"), oggData = bytesOf("blip.ogg");
    // The returned errors are not looked at here, since the loop above has already checked both
    // files.
    decodeSound(wavData.data(), wavData.size(), wav);
    decodeSound(oggData.data(), oggData.size(), ogg);
    // Lengths may differ by 2 percent: 0.05 s at 22050 Hz is about 1102 mono samples, so about 22
    // either way.
    EXPECT_NEAR(static_cast<double>(ogg.samples.size()), static_cast<double>(wav.samples.size()),
                wav.samples.size() * 0.02);
}

TEST(SoundDecoderTest, RefusesWhatItCannotPlayWithAReason) {
    const std::vector<uint8_t> ogg = bytesOf("tone.ogg");
    const std::vector<uint8_t> wav = bytesOf("blip.wav");
    std::vector<uint8_t> wav24 = wav;
    // The 12-byte RIFF header, 8 bytes of chunk header and 14 bytes of format fields come first,
    // which puts this field at offset 34. It is little-endian, so changing the low byte is enough.
    wav24[34] = 24;  // bits per sample
    std::vector<uint8_t> wavLong = wav;
    // The data chunk's size field starts at offset 40, after its 4-byte name at 36. Setting the
    // two low bytes makes it claim at least 65535 bytes, while the blip has only about 2200.
    wavLong[40] = 0xff;  // the data chunk claims more than the file holds
    wavLong[41] = 0xff;
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        const char* reason;
    };
    // The cuts are chosen by layout: 36 bytes of the WAV cover the RIFF header and the whole
    // format chunk (12 + 24) and stop just before the data chunk. The OGG cuts leave a valid
    // beginning, so the format is recognised and the refusal has to come from decoding.
    const Case cases[] = {
        {"nothing", {}, "no data"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "neither"},
        {"an OGG cut after its first page", {ogg.begin(), ogg.begin() + 200}, "OGG"},
        {"an OGG cut in half", {ogg.begin(), ogg.begin() + ogg.size() / 2}, "OGG"},
        {"a WAV of 24-bit samples", wav24, "PCM"},
        {"a WAV shorter than it says", wavLong, "cut short"},
        {"a WAV header alone", {wav.begin(), wav.begin() + 36}, "without sound data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedSound sound;
        const std::string error = decodeSound(c.data.data(), c.data.size(), sound);
        // Only a key word of each reason is compared; the full message is printed when it is
        // missing.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine
