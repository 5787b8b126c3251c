#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Volume.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

const char* const kTag = "audio";

// Mix_ChannelFinished takes a plain function with no user data, so the callback finds the open
// backend through this pointer. It is set before the callback is installed and cleared after it
// is removed.
std::atomic<SdlMixerAudioBackend*> g_openBackend{nullptr};

bool openDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    if (g_openBackend.load() != nullptr) {
        ENGINE_LOG_ERROR(kTag, "the SDL2_mixer audio backend is already open");
        return nullptr;
    }
    std::string error;
    if (!openDevice(error)) {
        // No sound card (or no server): the dummy driver keeps the game's audio calls real, and
        // the game goes on in silence. The hint must override SDL_AUDIODRIVER from the
        // environment, which would otherwise win.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::string dummyError;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice(dummyError)) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ENGINE_LOG_ERROR(kTag, "no audio device (%s) and no dummy driver (%s): sound is off",
                             error.c_str(), dummyError.c_str());
            return nullptr;
        }
        ENGINE_LOG_ERROR(kTag, "no audio device (%s): using SDL's dummy audio driver",
                         error.c_str());
    }
    // Loading the OGG decoder up front; SDL2_mixer would otherwise load it on the first file.
    Mix_Init(MIX_INIT_OGG);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    m_channelCount = Mix_AllocateChannels(kInitialChannels);
    g_openBackend.store(this);
    Mix_ChannelFinished(&SdlMixerAudioBackend::onChannelFinished);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_ChannelFinished(nullptr);
    g_openBackend.store(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : m_chunks) {
        Mix_FreeChunk(chunk);
    }
    for (auto& [path, music] : m_musics) {
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioBackend::onChannelFinished(int channel) {
    // Runs on the audio thread (or inside Mix_HaltChannel): only the atomic store is allowed
    // here, no mixer call and no lock the engine thread might hold.
    SdlMixerAudioBackend* backend = g_openBackend.load();
    if (backend != nullptr && channel >= 0 && channel < kMaxChannels) {
        backend->m_channelEffect[channel].store(0);
    }
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& path) {
    auto found = m_chunks.find(path);
    if (found != m_chunks.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        ENGINE_LOG_ERROR(kTag, "cannot load sound \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(path, chunk);
    return chunk;
}

Mix_Music* SdlMixerAudioBackend::musicFor(const std::string& path) {
    auto found = m_musics.find(path);
    if (found != m_musics.end()) {
        return found->second;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) {
        ENGINE_LOG_ERROR(kTag, "cannot load music \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_musics.emplace(path, music);
    return music;
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    Mix_Music* music = musicFor(path);
    if (music == nullptr) {
        return;
    }
    // Mix_PlayMusic replaces whatever plays, paused or not; 1 means a single play.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        ENGINE_LOG_ERROR(kTag, "cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_ResumeMusic();
    m_musicPath = path;
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && !m_musicPath.empty()) {
        auto found = m_musics.find(m_musicPath);
        if (found != m_musics.end()) {
            Mix_FreeMusic(found->second);
            m_musics.erase(found);
        }
    }
    m_musicPath.clear();
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlMixerAudioBackend::rewindBackgroundMusic() {
    Mix_RewindMusic();
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerAudioBackend::preloadBackgroundMusic(const std::string& path) {
    musicFor(path);
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    Mix_Volume(-1, mixerVolume(m_effectsVolume));
}

int SdlMixerAudioBackend::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    const int loops = loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0 && Mix_Playing(-1) >= m_channelCount && m_channelCount < kMaxChannels) {
        m_channelCount = Mix_AllocateChannels(std::min(m_channelCount * 2, kMaxChannels));
        Mix_Volume(-1, mixerVolume(m_effectsVolume));
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

unsigned int SdlMixerAudioBackend::playEffect(const std::string& path, bool loop) {
    Mix_Chunk* chunk = chunkFor(path);
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = playOnFreeChannel(chunk, loop);
    if (channel < 0 || channel >= kMaxChannels) {
        if (channel >= 0) {
            Mix_HaltChannel(channel);
        }
        ENGINE_LOG_ERROR(kTag, "cannot play sound \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    const unsigned int id = ++m_lastEffectId;
    m_channelEffect[channel].store(id);
    // A very short sound may already have finished, and its finish callback cleared the slot
    // before the store above; take the id back off the channel in that case.
    if (Mix_Playing(channel) == 0) {
        unsigned int expected = id;
        m_channelEffect[channel].compare_exchange_strong(expected, 0);
    }
    return id;
}

int SdlMixerAudioBackend::channelOfEffect(unsigned int id) const {
    if (id == 0) {
        return -1;
    }
    for (int channel = 0; channel < m_channelCount && channel < kMaxChannels; ++channel) {
        if (m_channelEffect[channel].load() == id) {
            return channel;
        }
    }
    return -1;
}

bool SdlMixerAudioBackend::isEffectPlaying(unsigned int id) const {
    return channelOfEffect(id) >= 0;
}

void SdlMixerAudioBackend::stopEffect(unsigned int id) {
    // Only the engine thread starts sounds, so the channel found here cannot be handed to a
    // different effect before the halt; if the effect ends meanwhile the halt is a no-op.
    const int channel = channelOfEffect(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void SdlMixerAudioBackend::pauseEffect(unsigned int id) {
    const int channel = channelOfEffect(id);
    if (channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlMixerAudioBackend::resumeEffect(unsigned int id) {
    const int channel = channelOfEffect(id);
    if (channel >= 0) {
        Mix_Resume(channel);
    }
}

void SdlMixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path) {
    chunkFor(path);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path) {
    auto found = m_chunks.find(path);
    if (found == m_chunks.end()) {
        return;
    }
    // Halted first, so that each channel's finish callback clears its id whatever
    // Mix_FreeChunk itself does to the channels that still use the chunk.
    for (int channel = 0; channel < m_channelCount; ++channel) {
        if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == found->second) {
            Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(found->second);
    m_chunks.erase(found);
}

std::string SdlMixerAudioBackend::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name != nullptr ? name : "";
}

}  // namespace engine
