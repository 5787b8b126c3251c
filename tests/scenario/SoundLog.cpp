/*
 * Installs a recording backend and answers questions about effects by parsing the text lines it
 * kept.
 */
#include "scenario/SoundLog.h"

#include "engine/audio/SoundEngine.h"

namespace scenario {

namespace {
// The trailing space ends the word, so a call whose name merely begins with playEffect does not
// match.
constexpr const char* kEffectStart = "playEffect ";
}

std::shared_ptr<engine::RecordingAudioBackend> recordSound() {
    auto recorder = std::make_shared<engine::RecordingAudioBackend>();
    engine::SoundEngine::setBackend(recorder);
    return recorder;
}

std::vector<std::string> effectsStarted(const engine::RecordingAudioBackend& recorder) {
    std::vector<std::string> effects;
    for (const std::string& line : recorder.lines()) {
        if (line.rfind(kEffectStart, 0) == 0) {
            // Cuts at the last space: "playEffect Music/ouch.ogg 3" becomes "playEffect
            // Music/ouch.ogg".
            effects.push_back(line.substr(0, line.rfind(' ')));
        }
    }
    return effects;
}

int startsOf(const engine::RecordingAudioBackend& recorder, const std::string& file) {
    if (file.empty()) {
        return 0;
    }
    int count = 0;
    // The space on each side makes the whole name match: "ouch.ogg" does not count a start of
    // "Music/ouch.ogg".
    const std::string named = " " + file + " ";
    for (const std::string& line : recorder.lines()) {
        if (line.rfind(kEffectStart, 0) == 0 && line.find(named) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

}  // namespace scenario
