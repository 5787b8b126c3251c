#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Whether the bytes of a TrueType or OpenType font file (or a collection of them) are whole:
// the table directory is there, every table lies inside the file and matches its checksum, and
// the tables every face needs are present. Font rasterisers open a file cut short without a
// word and then draw its lost glyphs as nothing, so fonts are checked before they are opened.
//
// Returns "" for a whole file, else what is wrong with it in a few words (for a log line that
// names the file).
std::string fontDataFault(const uint8_t* data, size_t size);

// The same for a file, read through FileUtils. The answer is kept per path, so asking again
// (another size of the same font) costs nothing.
std::string fontFileFault(const std::string& fullPath);

}  // namespace engine
