#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Sound through SDL2_mixer: OGG Vorbis and WAV. Effects play on mixer channels (32 at first,
// more when all are busy); their data is cached by path until unloaded. Music is streamed and
// kept per path until stopped with releaseData.
//
// Only one instance can be open at a time (the mixer is process-wide). It owns SDL's audio
// subsystem while it lives and quits it when destroyed.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the default audio device; when that fails, SDL's "dummy" driver (which plays into
    // nothing at real-time pace), logging one line. nullptr, with a log line, if even that fails
    // or an instance is already open: the caller then goes on with a silent backend.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;

    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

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

    // True while the effect started with this id still sounds (paused counts as sounding).
    bool isEffectPlaying(unsigned int id) const;
    // The mixer channel the effect plays on, or -1 once it has finished.
    int channelOfEffect(unsigned int id) const;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
    std::string driverName() const;

private:
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    SdlMixerAudioBackend();
    static void onChannelFinished(int channel);

    Mix_Chunk* chunkFor(const std::string& path);
    _Mix_Music* musicFor(const std::string& path);
    int playOnFreeChannel(Mix_Chunk* chunk, bool loop);

    // The effect id sounding on each channel, 0 for none. Written by the engine thread when an
    // effect starts and cleared by the mixer's audio thread when the channel finishes, hence
    // atomic; its size is fixed so that growing the channel count never moves it.
    std::array<std::atomic<unsigned int>, kMaxChannels> m_channelEffect{};
    int m_channelCount = 0;
    unsigned int m_lastEffectId = 0;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    std::unordered_map<std::string, _Mix_Music*> m_musics;
    std::string m_musicPath;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
