/*
 * Provides the SDL2_mixer device, passing a null result on unchanged.
 */
#include "engine/audio/DeviceAudio.h"
#include "engine/audio/SdlMixerAudioBackend.h"

namespace engine {

std::shared_ptr<AudioBackend> openDeviceAudio() {
    return SdlMixerAudioBackend::open();
}

}  // namespace engine
