#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The sound device of the build: SDL2_mixer on the desktop (DeviceAudioSdl.cpp), OpenAL over
// the browser's Web Audio on the web (web/OpenAlAudioBackend.cpp). nullptr (with a log line)
// when there is none; the caller then goes on silently.
std::shared_ptr<AudioBackend> openDeviceAudio();

}  // namespace engine
