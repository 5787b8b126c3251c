/*
 * Wraps another audio backend and writes down each command it passes on. A command goes to the
 * wrapped backend first and is then recorded as one line of text, kept in memory and also written
 * to a log file if one is set. Questions such as volumes or whether music plays are passed on
 * without a line. One mutex guards the lines and the file, and it is not held during the wrapped
 * call.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cerrno>
#include <cstring>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Volume.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

const char* const kTag = "audio";

// Clamped as the backend contract demands, so the line shows the volume in effect: 1.5 is written
// as 1.00. Clamping also keeps the text well within the buffer.
std::string volumeText(float volume) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(clampVolume(volume)));
    return text;
}

}  // namespace

// A null backend is replaced by a silent one, so the other methods can use m_wrapped without a
// check.
RecordingAudioBackend::RecordingAudioBackend(std::shared_ptr<AudioBackend> wrapped)
    : m_wrapped(wrapped ? std::move(wrapped) : std::make_shared<SilentAudioBackend>()) {}

RecordingAudioBackend::~RecordingAudioBackend() {
    if (m_logFile != nullptr) {
        std::fclose(m_logFile);
    }
}

// Returns a copy made under the lock, which later calls do not change.
std::vector<std::string> RecordingAudioBackend::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

// Empties only the list in memory; what the log file holds stays.
void RecordingAudioBackend::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

// The old file is closed first, so after a failure there is no log file at all. An empty path just
// ends file logging and counts as success. Lines recorded earlier are not copied into the new
// file.
bool RecordingAudioBackend::setLogFile(const std::string& path, bool append) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_logFile != nullptr) {
        std::fclose(m_logFile);
        m_logFile = nullptr;
    }
    if (path.empty()) {
        return true;
    }
    m_logFile = std::fopen(path.c_str(), append ? "a" : "w");
    if (m_logFile == nullptr) {
        ENGINE_LOG_ERROR(kTag, "cannot open audio log \"%s\": %s", path.c_str(),
                         std::strerror(errno));
        return false;
    }
    return true;
}

void RecordingAudioBackend::record(std::string line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_logFile != nullptr) {
        // Flushed per line so that the log is complete even if the process is killed.
        std::fprintf(m_logFile, "%s\n", line.c_str());
        std::fflush(m_logFile);
    }
    // Comes last because the move empties the string that the file output reads.
    m_lines.push_back(std::move(line));
}

// Shortens paths below the resource root, so logs do not depend on where the resources are
// installed. With root "/app/res", "/app/res/snd/a.ogg" becomes "snd/a.ogg".
std::string RecordingAudioBackend::shownFile(const std::string& path) {
    if (path.empty()) {
        return "-";
    }
    std::string root = FileUtils::getInstance().getDefaultResourceRootPath();
    // The closing slash makes the match end at a folder name: "/app/res2/a.ogg" is not taken to be
    // inside "/app/res".
    if (!root.empty() && root.back() != '/') {
        root += '/';
    }
    if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0) {
        return path.substr(root.size());
    }
    return path;
}

// The line records the request, so it is written even if the file could not be played.
void RecordingAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    m_wrapped->playBackgroundMusic(path, loop);
    record("playBackgroundMusic " + shownFile(path) + (loop ? " loop" : " once"));
}

void RecordingAudioBackend::stopBackgroundMusic(bool releaseData) {
    m_wrapped->stopBackgroundMusic(releaseData);
    record(releaseData ? "stopBackgroundMusic release" : "stopBackgroundMusic keep");
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    m_wrapped->pauseBackgroundMusic();
    record("pauseBackgroundMusic");
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    m_wrapped->resumeBackgroundMusic();
    record("resumeBackgroundMusic");
}

void RecordingAudioBackend::rewindBackgroundMusic() {
    m_wrapped->rewindBackgroundMusic();
    record("rewindBackgroundMusic");
}

bool RecordingAudioBackend::isBackgroundMusicPlaying() const {
    return m_wrapped->isBackgroundMusicPlaying();
}

bool RecordingAudioBackend::willPlayBackgroundMusic() const {
    return m_wrapped->willPlayBackgroundMusic();
}

void RecordingAudioBackend::preloadBackgroundMusic(const std::string& path) {
    m_wrapped->preloadBackgroundMusic(path);
    record("preloadBackgroundMusic " + shownFile(path));
}

float RecordingAudioBackend::getBackgroundMusicVolume() const {
    return m_wrapped->getBackgroundMusicVolume();
}

// The wrapped backend gets the value as given; only the text is clamped here.
void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    m_wrapped->setBackgroundMusicVolume(volume);
    record("setBackgroundMusicVolume " + volumeText(volume));
}

float RecordingAudioBackend::getEffectsVolume() const {
    return m_wrapped->getEffectsVolume();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    m_wrapped->setEffectsVolume(volume);
    record("setEffectsVolume " + volumeText(volume));
}

// The backend has to run first, since the line contains the id it returns, as in "playEffect
// snd/a.ogg 7 loop". An id of 0 is recorded too and marks an effect that did not start.
unsigned int RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
    const unsigned int id = m_wrapped->playEffect(path, loop);
    record("playEffect " + shownFile(path) + " " + std::to_string(id) + (loop ? " loop" : ""));
    return id;
}

// The dash fills the place of the file name, so the id is the third word here as it is for
// playEffect.
void RecordingAudioBackend::stopEffect(unsigned int id) {
    m_wrapped->stopEffect(id);
    record("stopEffect - " + std::to_string(id));
}

void RecordingAudioBackend::pauseEffect(unsigned int id) {
    m_wrapped->pauseEffect(id);
    record("pauseEffect - " + std::to_string(id));
}

void RecordingAudioBackend::resumeEffect(unsigned int id) {
    m_wrapped->resumeEffect(id);
    record("resumeEffect - " + std::to_string(id));
}

void RecordingAudioBackend::pauseAllEffects() {
    m_wrapped->pauseAllEffects();
    record("pauseAllEffects");
}

void RecordingAudioBackend::resumeAllEffects() {
    m_wrapped->resumeAllEffects();
    record("resumeAllEffects");
}

void RecordingAudioBackend::stopAllEffects() {
    m_wrapped->stopAllEffects();
    record("stopAllEffects");
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    m_wrapped->preloadEffect(path);
    record("preloadEffect " + shownFile(path));
}

void RecordingAudioBackend::unloadEffect(const std::string& path) {
    m_wrapped->unloadEffect(path);
    record("unloadEffect " + shownFile(path));
}

}  // namespace engine
