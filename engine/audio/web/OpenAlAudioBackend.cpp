/*
 * Plays one music track and a pool of short effects through OpenAL, with sound data decoded whole
 * on first use. Music and effects each have a cache from path to buffer, both filled through
 * bufferFor, where 0 stands for a file that could not be loaded. Music has one source of its own;
 * an effect borrows a pool source and is known to callers by a number, which sourceOf turns back
 * into the source while it still sounds. A source must let go of a buffer before that buffer is
 * deleted, which sets the order of steps in stopping, unloading and destruction.
 */
#include "engine/audio/web/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/DeviceAudio.h"
#include "engine/audio/Volume.h"
#include "engine/audio/web/SoundDecoder.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kTag = "OpenAlAudio";

// Paused counts as sounding, so a paused effect keeps its source and its id. The state starts as
// AL_STOPPED, so a query that writes nothing reads as finished.
bool isSounding(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

std::shared_ptr<AudioBackend> openDeviceAudio() {
    return OpenAlAudioBackend::open();
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        ENGINE_LOG_ERROR(kTag, "no audio device: the game plays silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        ENGINE_LOG_ERROR(kTag, "no audio context: the game plays silently");
        // A context can exist and still fail to become current, so it is destroyed here, before
        // the device it belongs to.
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context));
}

OpenAlAudioBackend::OpenAlAudioBackend(void* device, void* context)
    : m_device(device), m_context(context) {
    alGenSources(1, &m_musicSource);
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context goes after both, since those calls need it current, and the device goes
    // last.
    alSourceStop(m_musicSource);
    alDeleteSources(1, &m_musicSource);
    for (EffectSource& effect : m_effects) {
        alSourceStop(effect.source);
        alDeleteSources(1, &effect.source);
    }
    for (auto* cache : {&m_musicBuffers, &m_effectBuffers}) {
        for (auto& [path, buffer] : *cache) {
            if (buffer) {
                alDeleteBuffers(1, &buffer);
            }
        }
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(static_cast<ALCdevice*>(m_device));
}

unsigned int OpenAlAudioBackend::bufferFor(std::unordered_map<std::string, unsigned int>& cache,
                                           const std::string& path) {
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    // The entry is made, as 0, before decoding. A file that fails therefore stays in the cache as
    // 0, and later calls return at the lookup without decoding or logging again.
    unsigned int& buffer = cache[path];
    const std::vector<uint8_t> data = FileUtils::getInstance().getDataFromFile(path);
    DecodedSound sound;
    if (std::string error = decodeSound(data.data(), data.size(), sound); !error.empty()) {
        ENGINE_LOG_ERROR(kTag, "Cannot play \"%s\": %s", path.c_str(), error.c_str());
        return 0;
    }
    alGenBuffers(1, &buffer);
    // The size is in bytes, two per sample, with both channels counted: one second of stereo at
    // 44100 Hz is 88200 samples, so 176400 bytes.
    alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 sound.samples.data(), static_cast<ALsizei>(sound.samples.size() * 2),
                 sound.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        ENGINE_LOG_ERROR(kTag, "Cannot play \"%s\": the audio device refused its data",
                         path.c_str());
        alDeleteBuffers(1, &buffer);
        // Back to 0, so the cache does not keep the name of a deleted buffer.
        buffer = 0;
    }
    return buffer;
}

void OpenAlAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    // The old track stops and its path is cleared before the new one loads, so a file that cannot
    // be loaded leaves silence and no current track. The old track's buffer stays cached.
    alSourceStop(m_musicSource);
    alSourcei(m_musicSource, AL_BUFFER, 0);
    m_musicPath.clear();
    const unsigned int buffer = bufferFor(m_musicBuffers, path);
    if (!buffer) {
        return;
    }
    m_musicPath = path;
    alSourcei(m_musicSource, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(m_musicSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(m_musicSource, AL_GAIN, m_musicVolume);
    alSourcePlay(m_musicSource);
}

void OpenAlAudioBackend::stopBackgroundMusic(bool releaseData) {
    alSourceStop(m_musicSource);
    // Detaching comes before the deletion below, which OpenAL would refuse while the source still
    // holds the buffer.
    alSourcei(m_musicSource, AL_BUFFER, 0);
    if (releaseData && !m_musicPath.empty()) {
        if (auto it = m_musicBuffers.find(m_musicPath); it != m_musicBuffers.end()) {
            if (it->second) {
                alDeleteBuffers(1, &it->second);
            }
            // Erasing the entry, not just zeroing it, lets a later play decode the file again; a
            // cached 0 would mean failure.
            m_musicBuffers.erase(it);
        }
    }
    m_musicPath.clear();
}

void OpenAlAudioBackend::pauseBackgroundMusic() {
    ALint state = AL_STOPPED;
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        alSourcePause(m_musicSource);
    }
}

void OpenAlAudioBackend::resumeBackgroundMusic() {
    ALint state = AL_STOPPED;
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);
    // Only a paused source is started: alSourcePlay on one already playing would restart it from
    // the beginning.
    if (state == AL_PAUSED) {
        alSourcePlay(m_musicSource);
    }
}

void OpenAlAudioBackend::rewindBackgroundMusic() {
    if (m_musicPath.empty()) {
        return;
    }
    ALint state = AL_STOPPED;
    // The state is read before the rewind, which moves the source to AL_INITIAL and would hide
    // that it was playing.
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);
    alSourceRewind(m_musicSource);
    if (state == AL_PLAYING) {
        alSourcePlay(m_musicSource);
    }
}

bool OpenAlAudioBackend::isBackgroundMusicPlaying() const {
    ALint state = AL_STOPPED;
    alGetSourcei(m_musicSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioBackend::preloadBackgroundMusic(const std::string& path) {
    bufferFor(m_musicBuffers, path);
}

void OpenAlAudioBackend::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    alSourcef(m_musicSource, AL_GAIN, m_musicVolume);
}

void OpenAlAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    for (EffectSource& effect : m_effects) {
        alSourcef(effect.source, AL_GAIN, m_effectsVolume);
    }
}

// Looks an id up among the pool sources and, on finding that its sound has ended, frees the slot
// on the spot. Nothing else watches for the end of an effect, so an id can stay in its slot until
// this lookup or until the source is reused.
OpenAlAudioBackend::EffectSource* OpenAlAudioBackend::sourceOf(unsigned int id) {
    if (id == 0) {
        return nullptr;
    }
    for (EffectSource& effect : m_effects) {
        if (effect.effectId == id) {
            if (isSounding(effect.source)) {
                return &effect;
            }
            effect.effectId = 0;  // finished
            return nullptr;
        }
    }
    return nullptr;
}

OpenAlAudioBackend::EffectSource* OpenAlAudioBackend::freeSource() {
    for (EffectSource& effect : m_effects) {
        // A slot whose sound ended by itself may still carry its old id. It is reused all the
        // same, and playEffect then overwrites the id, so the old one no longer finds a source.
        if (effect.effectId == 0 || !isSounding(effect.source)) {
            return &effect;
        }
    }
    if (m_effects.size() < kMaxEffectSources) {
        EffectSource effect;
        alGenSources(1, &effect.source);
        // The device may run out of sources before the pool reaches its limit, so a slot joins the
        // pool only once its source exists. The returned pointer holds until the pool next grows.
        if (alGetError() == AL_NO_ERROR) {
            m_effects.push_back(effect);
            return &m_effects.back();
        }
    }
    return nullptr;
}

unsigned int OpenAlAudioBackend::playEffect(const std::string& path, bool loop) {
    const unsigned int buffer = bufferFor(m_effectBuffers, path);
    if (!buffer) {
        return 0;
    }
    EffectSource* effect = freeSource();
    if (!effect) {
        ENGINE_LOG_ERROR(kTag, "every one of %zu sounds is busy; \"%s\" not played",
                         kMaxEffectSources, path.c_str());
        return 0;
    }
    // OpenAL accepts a new buffer only on a source that is neither playing nor paused, hence the
    // stop first.
    alSourceStop(effect->source);
    alSourcei(effect->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(effect->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(effect->source, AL_GAIN, m_effectsVolume);
    alSourcePlay(effect->source);
    effect->buffer = buffer;
    // Counted up before use, so the first effect gets 1 and 0 stays free to mean that nothing was
    // played.
    effect->effectId = ++m_lastEffectId;
    return effect->effectId;
}

void OpenAlAudioBackend::stopEffect(unsigned int id) {
    if (EffectSource* effect = sourceOf(id)) {
        alSourceStop(effect->source);
        effect->effectId = 0;
    }
}

void OpenAlAudioBackend::pauseEffect(unsigned int id) {
    if (EffectSource* effect = sourceOf(id)) {
        alSourcePause(effect->source);
    }
}

void OpenAlAudioBackend::resumeEffect(unsigned int id) {
    if (EffectSource* effect = sourceOf(id)) {
        ALint state = AL_STOPPED;
        alGetSourcei(effect->source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) {
            alSourcePlay(effect->source);
        }
    }
}

void OpenAlAudioBackend::pauseAllEffects() {
    for (EffectSource& effect : m_effects) {
        // Free slots pass id 0, which sourceOf turns away, so they are skipped without a check
        // here.
        pauseEffect(effect.effectId);
    }
}

void OpenAlAudioBackend::resumeAllEffects() {
    for (EffectSource& effect : m_effects) {
        resumeEffect(effect.effectId);
    }
}

void OpenAlAudioBackend::stopAllEffects() {
    for (EffectSource& effect : m_effects) {
        alSourceStop(effect.source);
        effect.effectId = 0;
    }
}

void OpenAlAudioBackend::preloadEffect(const std::string& path) {
    bufferFor(m_effectBuffers, path);
}

void OpenAlAudioBackend::unloadEffect(const std::string& path) {
    auto it = m_effectBuffers.find(path);
    if (it == m_effectBuffers.end()) {
        return;
    }
    const unsigned int buffer = it->second;
    for (EffectSource& effect : m_effects) {
        // Matched by buffer, not id: several sources may share it, and one whose effect has ended
        // or been stopped still has it attached, which would block the deletion.
        if (effect.buffer == buffer) {
            alSourceStop(effect.source);
            alSourcei(effect.source, AL_BUFFER, 0);
            effect.effectId = 0;
            effect.buffer = 0;
        }
    }
    if (buffer) {
        alDeleteBuffers(1, &buffer);
    }
    // This also drops a remembered failure, so the next use of the path tries the file again.
    m_effectBuffers.erase(it);
}

}  // namespace engine
