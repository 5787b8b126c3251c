/*
 * Turns sound names into files through the sound table and passes the files to the engine's sound
 * functions. Both play calls check their switch before looking up a name, so a muted call neither
 * starts a sound nor logs an unknown name. Effect ids are recorded by file as effects start, and
 * stopping by name reads them back. The table has to be set before the first lookup, because an
 * empty one asserts.
 */
#include "Classes/Base/AudioEngine.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace cpp_cgame {
namespace {

constexpr const char* kTag = "AudioEngine";

}  // namespace

AudioEngine* AudioEngine::sharedEngine() {
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

std::string AudioEngine::fileForSoundName(const std::string& soundName) {
    if (m_soundInfo.empty()) {
        ENGINE_ASSERT(false, "No sound file names");
        return {};
    }
    auto entry = m_soundInfo.find(soundName);
    // Stays empty both for an unknown name and for an entry without "FileName", so the two cases
    // share the log below.
    std::string file;
    if (entry != m_soundInfo.end()) {
        const engine::ValueMap& fields = entry->second.asValueMap();
        auto fileName = fields.find("FileName");
        if (fileName != fields.end()) {
            file = fileName->second.asString();
        }
    }
    // A name the table does not know plays nothing; it is named once so that a typo shows in the
    // log without flooding it from a repeating tool sound.
    if (file.empty() && m_unknownNamesLogged.insert(soundName).second) {
        ENGINE_LOG_ERROR(kTag, "no sound file for the sound name \"%s\"", soundName.c_str());
    }
    return file;
}

void AudioEngine::playBackgroundMusic(const std::string& soundName, bool loop) {
    if (!musicEnabled) {
        return;
    }
    const std::string file = fileForSoundName(soundName);
    if (!file.empty()) {
        engine::SoundEngine::playBackgroundMusic(file, loop);
    }
}

unsigned int AudioEngine::playEffect(const std::string& soundName, bool loop) {
    if (!effectEnabled) {
        return 0;
    }
    const std::string file = pathForSoundName(soundName);
    if (file.empty()) {
        return 0;
    }
    const unsigned int id = engine::SoundEngine::playEffect(file, loop);
    // Keyed by file, so two names for one file share a slot. If the same effect starts as id 7 and
    // then as id 8, only 8 can still be stopped by name.
    m_effectIds[file] = id;
    return id;
}

void AudioEngine::stopEffect(const std::string& soundName) {
    const std::string file = pathForSoundName(soundName);
    auto found = m_effectIds.find(file);
    if (found != m_effectIds.end()) {
        engine::SoundEngine::stopEffect(found->second);
    }
}

void AudioEngine::setBackgroundMusicEnabled(bool enabled) {
    ENGINE_LOG_DEBUG(kTag, "set background musci %d at %p", enabled ? 1 : 0,
                     static_cast<void*>(this));
    musicEnabled = enabled;
    engine::UserDefault::getInstance()->setBoolForKey("BackgroundState", enabled);
    if (enabled) {
        engine::SoundEngine::resumeBackgroundMusic();
    } else {
        engine::SoundEngine::pauseBackgroundMusic();
    }
}

void AudioEngine::setEffectEnabled(bool enabled) {
    engine::UserDefault::getInstance()->setBoolForKey("EffectState", enabled);
    effectEnabled = enabled;
}

void AudioEngine::setSoundsEnabled(bool enabled) {
    // Has to stay in scope until both setters have returned, since each of them writes its own
    // key.
    engine::UserDefault::Batch bothStates;
    setBackgroundMusicEnabled(enabled);
    setEffectEnabled(enabled);
}

void AudioEngine::resumeBackgroundMusic() {
    // Without this check, coming back to the foreground would restart music that the player had
    // switched off.
    if (musicEnabled) {
        engine::SoundEngine::resumeBackgroundMusic();
    }
}

}  // namespace cpp_cgame
