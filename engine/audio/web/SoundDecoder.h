#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Sound files to 16-bit PCM for the browser's audio, which plays from memory: OGG Vorbis
// through stb_vorbis, WAV (8- or 16-bit PCM) read here.
struct DecodedSound {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;              // 1 or 2
    int sampleRate = 0;
};

// "" on success, else what is wrong with the data (for the caller's log line, which names
// the file). A file that is neither OGG nor WAV, cut short or damaged, is refused.
std::string decodeSound(const uint8_t* data, size_t size, DecodedSound& out);

}  // namespace engine
