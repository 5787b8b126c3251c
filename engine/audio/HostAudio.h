#pragma once

#include <memory>
#include <string>

#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

enum class AudioOutput {
    Device,  // SDL2_mixer on the default device, SDL's dummy driver, or silence, in that order
    Silent,  // no device at all: headless runs, whose logs must not depend on a sound card
};

// Builds the audio a host runs with and installs it with SoundEngine::setBackend. With a log file
// every call is also recorded there, one line per call (RecordingAudioBackend's format), the
// file being started afresh. Returns that recorder, or nullptr when no log file was asked for or
// it cannot be opened (one log line; the audio then runs unrecorded).
//
// The host must call SoundEngine::setBackend(nullptr) before it shuts SDL down, so that the
// device closes while SDL is still up.
std::shared_ptr<RecordingAudioBackend> installHostAudio(AudioOutput output,
                                                        const std::string& logFile = "");

}  // namespace engine
