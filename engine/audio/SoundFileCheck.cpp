/*
 * Checks the raw bytes of a sound file without decoding any audio, and answers with the first
 * fault found or an empty string. soundDataFault picks a walker by the leading bytes. For Ogg, the
 * walk goes page by page, keeping a record for each stream serial, and can judge missing endings
 * only after the last page. For WAV, it goes chunk by chunk and stops at the sound data.
 */
#include "engine/audio/SoundFileCheck.h"

#include <array>
#include <cstring>
#include <map>

namespace engine {

namespace {

// Fixed part of a page header. Its last byte, at 26, counts the segments, and one length byte for
// each segment follows it.
constexpr size_t kPageHeader = 27;
constexpr uint8_t kContinued = 0x01;
constexpr uint8_t kFirstPage = 0x02;
constexpr uint8_t kLastPage = 0x04;

uint32_t little32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint16_t little16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string at(size_t offset) {
    return " at byte " + std::to_string(offset);
}

// Ogg's page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting from 0.
uint32_t oggChecksum(const uint8_t* page, size_t size) {
    // Built once, on the first call. Each entry is what eight single-bit steps make of one top
    // byte; entry 1, for example, shifts up to the top bit and ends as 0x04C11DB7.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // The checksum field itself (bytes 22 to 25) counts as zero.
        const uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// The identification header, the first packet of a Vorbis stream (30 bytes).
std::string vorbisIdentificationFault(const uint8_t* packet, size_t size) {
    // The size is tested first because the checks below read up to byte 29.
    if (size < 30 || std::memcmp(packet, "\x01vorbis", 7) != 0) {
        return "an Ogg stream that is not Vorbis";
    }
    // Both block sizes are powers of two packed in one byte: 0xB8 gives 8 and 11, so 256 and 2048
    // samples.
    const int smallBlock = packet[28] & 0x0F;
    const int largeBlock = packet[28] >> 4;
    if (little32(packet + 7) != 0 || packet[11] == 0 || little32(packet + 12) == 0 ||
        smallBlock < 6 || largeBlock > 13 || smallBlock > largeBlock || (packet[29] & 1) == 0) {
        return "a Vorbis identification header that makes no sense";
    }
    return {};
}

struct Stream {
    uint32_t nextSequence = 0;
    bool ended = false;
};

std::string oggFault(const uint8_t* data, size_t size) {
    std::map<uint32_t, Stream> streams;
    size_t offset = 0;
    bool first = true;
    while (offset < size) {
        const uint8_t* page = data + offset;
        const size_t left = size - offset;
        // With under four bytes left, a remainder such as "Og" counts as a page cut short,
        // anything else as foreign bytes.
        if (left < 4 || std::memcmp(page, "OggS", 4) != 0) {
            return left < 4 && std::memcmp(page, "OggS", left) == 0
                       ? "cut short inside a page" + at(offset)
                       : "bytes that are not an Ogg page" + at(offset);
        }
        // The order matters: the segment count may be read only once the fixed header is known to
        // fit.
        if (left < kPageHeader || left < kPageHeader + page[26]) {
            return "cut short inside a page" + at(offset);
        }
        const size_t segments = page[26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) {
            body += page[kPageHeader + i];
        }
        // Segment lengths 255 and 10 give a body of 265 and a page of 27 + 2 + 265 = 294 bytes.
        // The checksum reads that whole range, so it has to wait for the size test below.
        const size_t pageSize = kPageHeader + segments + body;
        if (pageSize > left) {
            return "cut short inside a page" + at(offset) + " (the file ends at byte " +
                   std::to_string(size) + ")";
        }
        if (page[4] != 0) {
            return "an Ogg page of an unknown version" + at(offset);
        }
        if (oggChecksum(page, pageSize) != little32(page + 22)) {
            return "the page" + at(offset) + " fails its checksum";
        }
        const uint8_t flags = page[5];
        const uint32_t serial = little32(page + 14);
        const uint32_t sequence = little32(page + 18);
        auto found = streams.find(serial);
        if (found == streams.end()) {
            if ((flags & kFirstPage) == 0 || (flags & kContinued) != 0) {
                return first ? "an Ogg stream without its first page"
                             : "a page of an unknown stream" + at(offset);
            }
            // Only the stream that opens the file has to be Vorbis; the opening packets of other
            // streams are not examined.
            if (first) {
                // The first packet of the first page: its lacing values up to one below 255.
                size_t packet = 0;
                size_t i = 0;
                // Lengths 255, 255, 40 make a packet of 550 bytes. If every length is 255, the sum
                // covers just the part on this page, so it never exceeds the body.
                while (i < segments && page[kPageHeader + i] == 255) {
                    packet += 255;
                    ++i;
                }
                packet += i < segments ? page[kPageHeader + i] : 0;
                if (std::string fault =
                        vorbisIdentificationFault(page + kPageHeader + segments, packet);
                    !fault.empty()) {
                    return fault;
                }
            }
            // Numbering starts from whatever the first page carries, so that page passes the
            // sequence test below.
            found = streams.emplace(serial, Stream{sequence, false}).first;
        }
        Stream& stream = found->second;
        if (stream.ended) {
            return "a page after the last page of its stream" + at(offset);
        }
        if (sequence != stream.nextSequence) {
            return "a page missing before byte " + std::to_string(offset);
        }
        stream.nextSequence = sequence + 1;
        stream.ended = (flags & kLastPage) != 0;
        first = false;
        offset += pageSize;
    }
    if (streams.empty()) {
        return "no Ogg page";
    }
    // A file cut exactly between two pages passes every test in the loop; the missing last-page
    // flag gives it away.
    for (const auto& [serial, stream] : streams) {
        if (!stream.ended) {
            return "cut short: the stream has no last page (the file ends at byte " +
                   std::to_string(size) + ")";
        }
    }
    return {};
}

std::string wavFault(const uint8_t* data, size_t size) {
    // The size field leaves out the first 8 bytes, so 1000 means a file of 1008. The sum is 64-bit
    // so that a huge field cannot wrap; bytes beyond the declared end are ignored.
    const uint64_t declared = uint64_t{little32(data + 4)} + 8;
    if (declared > size) {
        return "cut short: the file has " + std::to_string(size) + " of its " +
               std::to_string(declared) + " bytes";
    }
    bool format = false;
    size_t offset = 12;
    while (offset + 8 <= declared) {
        const uint8_t* chunk = data + offset;
        const uint64_t length = little32(chunk + 4);
        if (offset + 8 + length > declared) {
            return "a chunk that runs past the end of the file" + at(offset);
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // A format chunk under 16 bytes gets tag 0, which is refused before the later fields
            // are read.
            const uint16_t tag = length >= 16 ? little16(chunk + 8) : 0;
            // PCM, float, and the extensible form of either.
            if ((tag != 1 && tag != 3 && tag != 0xFFFE) || little16(chunk + 10) == 0 ||
                little32(chunk + 12) == 0 || little16(chunk + 20) == 0 ||
                little16(chunk + 22) == 0) {
                return "a WAV format that is not plain samples or makes no sense";
            }
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk ends here, so chunks after the sound data are not examined.
            return format ? std::string() : "WAV sound data before its format";
        }
        // Chunks are padded to an even length: one of 5 bytes advances 8 + 5 + 1 = 14.
        offset += 8 + length + (length & 1);
    }
    return "a WAV file without sound data";
}

}  // namespace

std::string soundDataFault(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) {
        return "an empty file";
    }
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        return oggFault(data, size);
    }
    // The 12-byte minimum also covers wavFault's read of the size field, which it does not check
    // itself.
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) {
        return wavFault(data, size);
    }
    return "neither OGG Vorbis nor WAV";
}

}  // namespace engine
