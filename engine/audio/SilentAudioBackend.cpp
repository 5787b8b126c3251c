/*
 * Two flags stand for the track and the setters store clamped volumes, which the queries read
 * back; paths and the loop and release arguments are ignored.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/Volume.h"

namespace engine {

void SilentAudioBackend::playBackgroundMusic(const std::string&, bool) {
    m_hasTrack = true;
    m_paused = false;
}

void SilentAudioBackend::stopBackgroundMusic(bool) {
    m_hasTrack = false;
    m_paused = false;
}

void SilentAudioBackend::pauseBackgroundMusic() {
    // Pausing with no track leaves the flag clear, so paused is never true without a track.
    if (m_hasTrack) {
        m_paused = true;
    }
}

void SilentAudioBackend::resumeBackgroundMusic() {
    m_paused = false;
}

bool SilentAudioBackend::isBackgroundMusicPlaying() const {
    return m_hasTrack && !m_paused;
}

void SilentAudioBackend::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
}

void SilentAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
}

unsigned int SilentAudioBackend::playEffect(const std::string&, bool) {
    return ++m_lastEffectId;
}

}  // namespace engine
