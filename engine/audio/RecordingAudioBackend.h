#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Forwards every call to the backend it wraps and records each command as one line of text.
// With nothing to wrap it uses a SilentAudioBackend of its own, which issues effect ids from 1 in
// call order, so the same calls always give the same log.
//
// Line format: the call's name, then its fields separated by single spaces. A file is shown
// relative to the resource root when it lies inside it (so logs read the same on every machine),
// as its full path otherwise; "-" stands for the file of a call that takes only an id. Volumes
// have two decimals.
//
//   playBackgroundMusic <file> loop|once
//   stopBackgroundMusic keep|release
//   pauseBackgroundMusic | resumeBackgroundMusic | rewindBackgroundMusic
//   preloadBackgroundMusic <file>
//   setBackgroundMusicVolume <volume>          e.g. "setBackgroundMusicVolume 0.50"
//   playEffect <file> <id>[ loop]              e.g. "playEffect Music/ouch_1.ogg 3" (id 0: nothing
//                                              started)
//   stopEffect - <id> | pauseEffect - <id> | resumeEffect - <id>
//   pauseAllEffects | resumeAllEffects | stopAllEffects
//   preloadEffect <file> | unloadEffect <file>
//   setEffectsVolume <volume>
//
// Queries (is playing, volumes read) are forwarded and not recorded.
class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(std::shared_ptr<AudioBackend> wrapped = nullptr);
    ~RecordingAudioBackend() override;

    RecordingAudioBackend(const RecordingAudioBackend&) = delete;
    RecordingAudioBackend& operator=(const RecordingAudioBackend&) = delete;

    std::vector<std::string> lines() const;
    void clear();
    // Writes every later line to the file (created if missing) as it happens, after what the
    // file holds already or, with append false, over it. An empty path stops writing. False,
    // with a log line, when the file cannot be opened.
    bool setLogFile(const std::string& path, bool append = true);

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    bool willPlayBackgroundMusic() const override;
    void preloadBackgroundMusic(const std::string& path) override;

    float getBackgroundMusicVolume() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getEffectsVolume() const override;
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
    void record(std::string line);
    static std::string shownFile(const std::string& path);

    std::shared_ptr<AudioBackend> m_wrapped;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::FILE* m_logFile = nullptr;
};

}  // namespace engine
