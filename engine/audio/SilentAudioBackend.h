#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps the state a player would have, so that callers asking "is music
// playing?" get consistent answers: a started track counts as playing (it never ends by itself)
// until it is stopped or paused. Effect ids are issued from 1 in call order, so runs are
// repeatable. Used when no audio device opens, and as the default backend.
class SilentAudioBackend : public AudioBackend {
public:
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override;
    bool willPlayBackgroundMusic() const override { return false; }
    void preloadBackgroundMusic(const std::string&) override {}

    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }
    void setEffectsVolume(float volume) override;

    unsigned int playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned int) override {}
    void pauseEffect(unsigned int) override {}
    void resumeEffect(unsigned int) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}

private:
    bool m_hasTrack = false;
    bool m_paused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned int m_lastEffectId = 0;
};

}  // namespace engine
