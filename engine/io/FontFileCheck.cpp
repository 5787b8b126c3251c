/*
 * Checks a font held in memory and names the first fault found, an empty string meaning none.
 * `fontFileFault` reads the file and keeps its answer in a map shared by all threads;
 * `fontDataFault` tells a collection from a single font by the first four bytes and sends each
 * face to `faceFault`. There the order matters: a range is tested against the file size before its
 * bytes are read.
 */
#include "engine/io/FontFileCheck.h"

#include <map>
#include <mutex>
#include <vector>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {

constexpr size_t kDirectoryHeader = 12;
constexpr size_t kTableRecord = 16;
// A collection with more faces than this is not one of ours.
constexpr uint32_t kMaxFaces = 256;

// Widened before shifting, because a first byte of 0x80 or more shifted by 24 would overflow a
// signed int.
uint32_t big32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint16_t big16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Bytes outside printable ASCII become '?', so a damaged tag cannot put control characters into a
// log line.
std::string tagName(const uint8_t* tag) {
    std::string name(reinterpret_cast<const char*>(tag), 4);
    for (char& c : name) {
        if (c < 0x20 || c > 0x7E) {
            c = '?';
        }
    }
    return "'" + name + "'";
}

// The sum of the table as big-endian 32-bit words, the last one padded with zeros. In 'head'
// the whole file's checksum adjustment (bytes 8 to 11) counts as zero.
uint32_t tableChecksum(const uint8_t* table, size_t length, bool isHead) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint8_t word[4] = {0, 0, 0, 0};
        // A table of 6 bytes gives two words, the second made of bytes 4 and 5 and two zeros. The
        // sum wraps modulo 2^32, as the stored checksum does.
        for (size_t k = 0; k < 4 && i + k < length; ++k) {
            word[k] = table[i + k];
        }
        if (isHead && i == 8) {
            continue;
        }
        sum += big32(word);
    }
    return sum;
}

// `directory` is where this face's table directory starts. Table offsets count from the start of
// the file, also inside a collection, so they are tested against the whole size.
std::string faceFault(const uint8_t* data, size_t size, size_t directory) {
    // The first test keeps the unsigned subtraction from wrapping.
    if (directory > size || size - directory < kDirectoryHeader) {
        return "cut short inside its table directory";
    }
    const uint32_t version = big32(data + directory);
    if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ &&
        version != 0x74727565u /* true */) {
        return "not a TrueType or OpenType font";
    }
    const size_t tables = big16(data + directory + 4);
    if (size - directory - kDirectoryHeader < tables * kTableRecord) {
        return "cut short inside its table directory";
    }
    bool outlines = false;
    bool glyf = false;
    bool loca = false;
    int required = 0;
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* record = data + directory + kDirectoryHeader + i * kTableRecord;
        // Held in 64 bits so the sum cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32 bits and
        // pass the test below.
        const uint64_t offset = big32(record + 8);
        const uint64_t length = big32(record + 12);
        if (offset + length > size) {
            return "cut short: its " + tagName(record) + " table runs to byte " +
                   std::to_string(offset + length) + " of a file of " + std::to_string(size);
        }
        const std::string tag(reinterpret_cast<const char*>(record), 4);
        if (tableChecksum(data + offset, length, tag == "head") != big32(record + 4)) {
            return "its " + tagName(record) + " table fails its checksum";
        }
        for (const char* needed : {"cmap", "head", "hhea", "hmtx", "maxp"}) {
            required += tag == needed ? 1 : 0;
        }
        glyf = glyf || tag == "glyf";
        loca = loca || tag == "loca";
        outlines = outlines || tag == "CFF " || tag == "CFF2";
    }
    // Outlines come either as a CFF table or as 'glyf' together with 'loca', which holds the glyph
    // positions.
    if (required < 5 || !(outlines || (glyf && loca))) {
        return "a font without the tables every face needs";
    }
    return {};
}

}  // namespace

std::string fontDataFault(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 4) {
        return size == 0 ? "an empty file" : "cut short inside its table directory";
    }
    if (big32(data) != 0x74746366u /* ttcf */) {
        return faceFault(data, size, 0);
    }
    if (size < 12) {
        return "cut short inside its collection header";
    }
    const uint32_t faces = big32(data + 8);
    // The face count is limited before its offsets are read; 256 faces need 1024 bytes after the
    // 12-byte header.
    if (faces == 0 || faces > kMaxFaces || size - 12 < uint64_t{faces} * 4) {
        return faces == 0 || faces > kMaxFaces ? "a collection of no or too many faces"
                                               : "cut short inside its collection header";
    }
    for (uint32_t i = 0; i < faces; ++i) {
        // The offset is passed on untested, since `faceFault` checks it. One faulty face fails the
        // whole collection.
        if (std::string fault = faceFault(data, size, big32(data + 12 + i * 4)); !fault.empty()) {
            return fault;
        }
    }
    return {};
}

// A file that cannot be read arrives as no bytes and is reported as empty. Answers stay until the
// process ends, so a file replaced later under the same path is not checked again.
std::string fontFileFault(const std::string& fullPath) {
    static std::mutex mutex;
    static std::map<std::string, std::string> checked;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = checked.find(fullPath); it != checked.end()) {
            return it->second;
        }
    }
    // Read and checked without the lock, so other fonts need not wait. Two threads may check the
    // same path at once; `emplace` then keeps the first answer and both return it.
    const std::vector<uint8_t> data = FileUtils::getInstance().getDataFromFile(fullPath);
    std::string fault = fontDataFault(data.data(), data.size());
    std::lock_guard<std::mutex> lock(mutex);
    return checked.emplace(fullPath, std::move(fault)).first->second;
}

}  // namespace engine
