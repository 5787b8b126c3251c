#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through OpenAL, which emscripten runs over the browser's Web Audio. Files are decoded
// whole into buffers (SoundDecoder) and kept by path: effects until unloaded, the track until
// stopped with releaseData. Effects play on a pool of sources that grows up to 32.
//
// Browsers keep audio suspended until the first touch; the page resumes it then, and what was
// started before (the home menu's music) plays from there.
class OpenAlAudioBackend : public AudioBackend {
public:
    // nullptr, with a log line, when there is no audio device (no Web Audio, as under node).
    static std::unique_ptr<OpenAlAudioBackend> open();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    bool willPlayBackgroundMusic() const override { return true; }
    void preloadBackgroundMusic(const std::string& path) override;

    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }
    void setEffectsVolume(float volume) override;

    unsigned int playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned int id) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

private:
    static constexpr size_t kMaxEffectSources = 32;

    struct EffectSource {
        unsigned int source = 0;
        unsigned int effectId = 0;  // 0 when free
        unsigned int buffer = 0;
    };

    OpenAlAudioBackend(void* device, void* context);
    // 0 when the file cannot be read or decoded (logged once per path).
    unsigned int bufferFor(std::unordered_map<std::string, unsigned int>& cache,
                           const std::string& path);
    // The source still playing (or paused) the effect, or nullptr once it has finished.
    EffectSource* sourceOf(unsigned int id);
    EffectSource* freeSource();

    void* m_device;
    void* m_context;
    unsigned int m_musicSource = 0;
    std::string m_musicPath;
    std::unordered_map<std::string, unsigned int> m_musicBuffers;
    std::unordered_map<std::string, unsigned int> m_effectBuffers;
    std::vector<EffectSource> m_effects;
    unsigned int m_lastEffectId = 0;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
