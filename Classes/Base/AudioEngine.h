#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/audio/SoundEngine.h"
#include "engine/base/Value.h"

namespace cpp_cgame {

// Sound by name: every sound the game plays is asked for by a sound name that the sound table
// ("SoundInfo" of the configuration) maps to a file. Keeps the music and effect switches, which
// it writes to the user-defaults store ("BackgroundState", "EffectState"), and the id of the
// last effect started per file so that effects can be stopped by name.
//
// The engine's own operations (by file or id) stay reachable through engine::SoundEngine. The
// game uses the one instance of sharedEngine(); other instances share the sound device but keep
// their own table, switches and ids (tests make their own).
class AudioEngine : public engine::SoundEngine {
public:
    static AudioEngine* sharedEngine();

    AudioEngine() = default;

    // The sound table: sound name -> { "FileName": file }.
    void setSoundInfo(const engine::ValueMap& soundInfo) { m_soundInfo = soundInfo; }
    const engine::ValueMap& getSoundInfo() const { return m_soundInfo; }

    // The file of the sound name, or "" when the table has none. A name missing from a table is
    // logged once per name; an empty table is an assertion.
    std::string fileForSoundName(const std::string& soundName);
    std::string pathForSoundName(const std::string& soundName) {
        return fileForSoundName(soundName);
    }

    // Starts the sound's file as the background track, only while music is enabled.
    void playBackgroundMusic(const std::string& soundName, bool loop = false);
    // The new effect's id, or 0 (nothing started, nothing recorded) while effects are off.
    unsigned int playEffect(const std::string& soundName, bool loop = false);
    // Stops the effect last started for the sound's file; nothing when none was.
    void stopEffect(const std::string& soundName);
    using engine::SoundEngine::stopEffect;

    void setBackgroundMusicEnabled(bool enabled);
    void setEffectEnabled(bool enabled);
    // The music switch: both of the above, their two stored states written in one update so
    // that a crash between them cannot leave them apart.
    void setSoundsEnabled(bool enabled);
    bool isMusicEnabled() const { return musicEnabled; }
    bool isEffectEnabled() const { return effectEnabled; }
    // Resumes the paused track only while music is enabled.
    void resumeBackgroundMusic();

    // The last effect id started per file.
    const std::map<std::string, unsigned int>& getEffectIds() const { return m_effectIds; }

    // Both false until the launch applies the stored settings.
    bool musicEnabled = false;
    bool effectEnabled = false;

private:
    engine::ValueMap m_soundInfo;
    std::map<std::string, unsigned int> m_effectIds;
    std::set<std::string> m_unknownNamesLogged;
};

}  // namespace cpp_cgame
