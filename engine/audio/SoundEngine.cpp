#include "engine/audio/SoundEngine.h"

#include <unordered_map>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundFileCheck.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

std::shared_ptr<AudioBackend>& installedBackend() {
    static std::shared_ptr<AudioBackend> backend;
    return backend;
}

AudioBackend& silentBackend() {
    // Never destroyed, so that sounds asked for while the process exits still find a backend.
    static SilentAudioBackend* backend = new SilentAudioBackend();
    return *backend;
}

// FileUtils logs one line naming a file it cannot find (or an empty name), so a miss is not
// logged again here.
std::string resolve(const std::string& path) {
    return FileUtils::getInstance().fullPathForFilename(path);
}

// Every file is checked the first time it is asked for, so that a damaged one is named in the
// log by every host alike: a device would play it cut short or as noise, the silent backend
// would not notice at all. The answer is kept for the life of the process.
bool isWhole(const std::string& fullPath) {
    static std::unordered_map<std::string, bool> checked;
    if (auto it = checked.find(fullPath); it != checked.end()) {
        return it->second;
    }
    const std::vector<uint8_t> data = FileUtils::getInstance().getDataFromFile(fullPath);
    const std::string fault = soundDataFault(data.data(), data.size());
    if (!fault.empty()) {
        ENGINE_LOG_ERROR("audio", "The sound \"%s\" is damaged (%s); it is not played",
                         fullPath.c_str(), fault.c_str());
    }
    return checked[fullPath] = fault.empty();
}

// The full path of a file that may be played, or "".
std::string playable(const std::string& path) {
    std::string full = resolve(path);
    return !full.empty() && isWhole(full) ? full : std::string();
}

}  // namespace

void SoundEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
    installedBackend() = std::move(backend);
}

AudioBackend& SoundEngine::backend() {
    const std::shared_ptr<AudioBackend>& installed = installedBackend();
    return installed ? *installed : silentBackend();
}

void SoundEngine::playBackgroundMusic(const std::string& path, bool loop) {
    const std::string full = playable(path);
    if (!full.empty()) {
        backend().playBackgroundMusic(full, loop);
    }
}

void SoundEngine::stopBackgroundMusic(bool releaseData) {
    backend().stopBackgroundMusic(releaseData);
}

void SoundEngine::pauseBackgroundMusic() {
    backend().pauseBackgroundMusic();
}

void SoundEngine::resumeBackgroundMusic() {
    backend().resumeBackgroundMusic();
}

void SoundEngine::rewindBackgroundMusic() {
    backend().rewindBackgroundMusic();
}

bool SoundEngine::isBackgroundMusicPlaying() const {
    return backend().isBackgroundMusicPlaying();
}

bool SoundEngine::willPlayBackgroundMusic() const {
    return backend().willPlayBackgroundMusic();
}

void SoundEngine::preloadBackgroundMusic(const std::string& path) {
    const std::string full = playable(path);
    if (!full.empty()) {
        backend().preloadBackgroundMusic(full);
    }
}

float SoundEngine::getBackgroundMusicVolume() const {
    return backend().getBackgroundMusicVolume();
}

void SoundEngine::setBackgroundMusicVolume(float volume) {
    backend().setBackgroundMusicVolume(volume);
}

float SoundEngine::getEffectsVolume() const {
    return backend().getEffectsVolume();
}

void SoundEngine::setEffectsVolume(float volume) {
    backend().setEffectsVolume(volume);
}

unsigned int SoundEngine::playEffect(const std::string& path, bool loop) {
    const std::string full = playable(path);
    if (full.empty()) {
        return 0;
    }
    return backend().playEffect(full, loop);
}

void SoundEngine::stopEffect(unsigned int id) {
    backend().stopEffect(id);
}

void SoundEngine::pauseEffect(unsigned int id) {
    backend().pauseEffect(id);
}

void SoundEngine::resumeEffect(unsigned int id) {
    backend().resumeEffect(id);
}

void SoundEngine::pauseAllEffects() {
    backend().pauseAllEffects();
}

void SoundEngine::resumeAllEffects() {
    backend().resumeAllEffects();
}

void SoundEngine::stopAllEffects() {
    backend().stopAllEffects();
}

void SoundEngine::preloadEffect(const std::string& path) {
    const std::string full = playable(path);
    if (!full.empty()) {
        backend().preloadEffect(full);
    }
}

void SoundEngine::unloadEffect(const std::string& path) {
    const std::string full = resolve(path);
    if (!full.empty()) {
        backend().unloadEffect(full);
    }
}

}  // namespace engine
