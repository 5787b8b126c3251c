/*
 * Picks a decoder by the file's first bytes and fills a DecodedSound with interleaved 16-bit
 * samples. OGG data goes through stb_vorbis in blocks and is then checked against the stream's own
 * length; WAV data is read chunk by chunk until the sound data is found. Both report failure as a
 * text, and a refused OGG may leave part of its samples in the output, so callers must go by the
 * returned text.
 */
#include "engine/audio/web/SoundDecoder.h"

#include <cstdlib>
#include <cstring>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace engine {

namespace {

// Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a signed
// int. Bytes 44 AC 00 00 give 44100.
uint32_t little32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint16_t little16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string decodeOgg(const uint8_t* data, size_t size, DecodedSound& out) {
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
    if (!vorbis) {
        return "not a readable OGG Vorbis stream (stb_vorbis error " + std::to_string(error) + ")";
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2) {
        stb_vorbis_close(vorbis);
        return std::to_string(info.channels) + " channels";
    }
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    const unsigned int frames = stb_vorbis_stream_length_in_samples(vorbis);
    out.samples.reserve(static_cast<size_t>(frames) * info.channels);
    short buffer[4096];
    while (true) {
        // The 4096 is the buffer's room in shorts, while the result counts samples per channel. A
        // full stereo block is thus 2048, and 2048 * 2 shorts are appended.
        const int got =
            stb_vorbis_get_samples_short_interleaved(vorbis, info.channels, buffer, 4096);
        if (got <= 0) {
            break;
        }
        out.samples.insert(out.samples.end(), buffer, buffer + got * info.channels);
    }
    // A stream cut short ends early: stb_vorbis stops with an error instead of at the end.
    const int finalError = stb_vorbis_get_error(vorbis);
    stb_vorbis_close(vorbis);
    // An unexpected end is let through here because the length check below decides whether samples
    // are missing. That comparison needs a known length; when frames is 0, only an empty result is
    // refused.
    if (finalError != VORBIS__no_error && finalError != VORBIS_unexpected_eof) {
        return "damaged OGG Vorbis stream (stb_vorbis error " + std::to_string(finalError) + ")";
    }
    if (out.samples.empty() ||
        (frames > 0 && out.samples.size() < static_cast<size_t>(frames) * info.channels)) {
        return "OGG Vorbis stream cut short";
    }
    return {};
}

std::string decodeWav(const uint8_t* data, size_t size, DecodedSound& out) {
    size_t offset = 12;
    int format = 0, channels = 0, rate = 0, bits = 0;
    while (size - offset >= 8) {
        const uint8_t* chunk = data + offset;
        const uint32_t length = little32(chunk + 4);
        if (length > size - offset - 8) {
            return "WAV file cut short";
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            format = little16(chunk + 8);
            channels = little16(chunk + 10);
            rate = static_cast<int>(little32(chunk + 12));
            bits = little16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The values start at 0, so a data chunk that comes before any usable "fmt " chunk is
            // refused here too.
            if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
                rate <= 0) {
                return "WAV not 8- or 16-bit PCM in one or two channels";
            }
            const uint8_t* samples = chunk + 8;
            // Counts samples over all channels and drops an incomplete last one: 5 bytes at 16
            // bits give 2 samples.
            const size_t count = length / (bits / 8);
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128
                // becomes 0 and 255 becomes 32512.
                out.samples[i] = bits == 16 ? static_cast<int16_t>(little16(samples + i * 2))
                                            : static_cast<int16_t>((samples[i] - 128) << 8);
            }
            out.channels = channels;
            out.sampleRate = rate;
            return {};
        }
        offset += 8 + length + (length & 1);
    }
    return "WAV file without sound data";
}

}  // namespace

std::string decodeSound(const uint8_t* data, size_t size, DecodedSound& out) {
    out = DecodedSound();
    if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        // stb_vorbis takes the size as an int, so a larger one would not survive the cast in
        // decodeOgg.
        if (size > static_cast<size_t>(INT32_MAX)) {
            return "file too large";
        }
        return decodeOgg(data, size, out);
    }
    if (data && size >= 12 && std::memcmp(data, "RIFF", 4) == 0 &&
        std::memcmp(data + 8, "WAVE", 4) == 0) {
        return decodeWav(data, size, out);
    }
    return size == 0 ? "no data" : "neither OGG Vorbis nor WAV";
}

}  // namespace engine
