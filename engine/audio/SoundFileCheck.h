#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Whether the bytes of a sound file are whole, without decoding its samples: fast enough to run
// on every sound the first time it is asked for, whatever backend plays it.
//
// OGG Vorbis: every page is complete and passes its checksum, no page of a stream is missing,
// the first is a Vorbis identification header that makes sense, every stream ends with its
// last page, and nothing else follows. WAV: the RIFF chunks are all there, with a PCM or float
// format and sound data. Anything else is refused as neither.
//
// Returns "" for a whole file, else what is wrong with it in a few words (for a log line that
// names the file).
std::string soundDataFault(const uint8_t* data, size_t size);

}  // namespace engine
