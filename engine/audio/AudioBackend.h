#pragma once

#include <string>

namespace engine {

// What the engine's audio needs from a sound system: one background track and any number of
// short effects. Paths reaching a backend are already resolved (full paths); SoundEngine does the
// lookup. Every call comes from the engine thread. Nothing here throws: a file that cannot be
// loaded is logged and plays nothing.
//
// Effect ids start at 1 and are never reused; 0 means "nothing started". An id names the sound
// started with it and nothing else: stopping, pausing or resuming an id whose sound has finished,
// or that was never issued, does nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Replaces the current track. A track that is not looped plays once.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // With releaseData the track's decoded data is dropped too; without it a later play of the
    // same file starts without loading it again.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    // Pause keeps the track and its position; resume continues a paused track and does nothing
    // otherwise.
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Back to the start of the current track, which keeps playing (or stays paused).
    virtual void rewindBackgroundMusic() = 0;
    // True while a track plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    // False when the backend cannot make sound at all.
    virtual bool willPlayBackgroundMusic() const = 0;
    // Loads a track so that playing it later starts at once; it does not play it.
    virtual void preloadBackgroundMusic(const std::string& path) = 0;

    // Volumes run from 0 (silent) to 1 (full); values outside are clamped.
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Returns the new effect's id, or 0 when nothing could be started. A looped effect plays
    // until stopped.
    virtual unsigned int playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    // Loads (and keeps) an effect's data so that playing it starts at once.
    virtual void preloadEffect(const std::string& path) = 0;
    // Stops every sound playing from that file and drops its data.
    virtual void unloadEffect(const std::string& path) = 0;
};

}  // namespace engine
