#include "engine/audio/HostAudio.h"

#include "engine/audio/DeviceAudio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundEngine.h"

namespace engine {

std::shared_ptr<RecordingAudioBackend> installHostAudio(AudioOutput output,
                                                        const std::string& logFile) {
    // The old backend goes first: it may hold the mixer that the new one wants to open.
    SoundEngine::setBackend(nullptr);
    std::shared_ptr<AudioBackend> backend;
    if (output == AudioOutput::Device) {
        backend = openDeviceAudio();
    }
    if (!backend) {
        backend = std::make_shared<SilentAudioBackend>();
    }
    std::shared_ptr<RecordingAudioBackend> recorder;
    if (!logFile.empty()) {
        recorder = std::make_shared<RecordingAudioBackend>(backend);
        if (recorder->setLogFile(logFile, false)) {
            backend = recorder;
        } else {
            recorder.reset();
        }
    }
    SoundEngine::setBackend(std::move(backend));
    return recorder;
}

}  // namespace engine
