#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The engine's audio: one background track and short effects. Instances hold no state of their
// own; every instance forwards to the one process-wide backend, so a game may derive its own
// audio class from this one and create it wherever it likes. Call from the engine thread.
//
// Paths are file names looked up through FileUtils (the resource root, then the search paths) or
// full paths. A file that cannot be found plays nothing, with one log line naming it; playEffect
// then returns 0. So does a damaged file: each file is checked (SoundFileCheck) the first time
// it is played or preloaded, and one that is not whole is named in the log once, with what is
// wrong with it, and never reaches the backend. Effect ids follow AudioBackend's rules: never
// reused, 0 for nothing.
class SoundEngine {
public:
    SoundEngine() = default;
    virtual ~SoundEngine() = default;

    // Installs the backend every instance uses; nullptr goes back to the silent one. A reference
    // obtained from backend() is valid until the next setBackend.
    static void setBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& backend();

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;
    void preloadBackgroundMusic(const std::string& path);

    // 0 (silent) to 1 (full); values outside are clamped.
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

    unsigned int playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
};

}  // namespace engine
