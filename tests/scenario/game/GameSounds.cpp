/*
 * Turns the game's sound names into the file names that the recorder's lines contain, using the
 * table held by the shared audio engine. useGameSoundTable() fills that table, so it comes before
 * the lookups.
 */
#include "scenario/game/GameSounds.h"

#include "Classes/Base/AudioEngine.h"
#include "Classes/Depends/AppConfiger-x/AppConfiger.h"
#include "scenario/SoundLog.h"

namespace scenario {

namespace {
// Where the game's audio engine says its effects are.
std::string effectFile(const std::string& soundName) {
    const std::string file = cpp_cgame::AudioEngine::sharedEngine()->fileForSoundName(soundName);
    // An unknown name stays empty instead of becoming "Music/", and startsOf() then counts it as
    // zero.
    return file.empty() ? file : "Music/" + file;
}
}  // namespace

bool useGameSoundTable() {
    cpp_cgame::AppConfiger configer;
    configer.setConfigDataSource("DoreriVEDConfig.plist");
    const engine::ValueMap* info = configer.getSoundInfo();
    if (!info) {
        return false;
    }
    cpp_cgame::AudioEngine::sharedEngine()->setSoundInfo(*info);
    return true;
}

int effectStarts(const engine::RecordingAudioBackend& recorder,
                 const std::vector<std::string>& soundNames) {
    int count = 0;
    for (const std::string& name : soundNames) {
        // Each name is counted by itself: two names that share one file, started three times, add
        // up to 6.
        count += startsOf(recorder, effectFile(name));
    }
    return count;
}

std::string effectLine(const std::string& soundName) {
    // A name without a file gives the bare "playEffect Music/", not an empty string.
    return "playEffect Music/" +
           cpp_cgame::AudioEngine::sharedEngine()->fileForSoundName(soundName);
}

std::vector<std::string> numberedNames(const std::string& stem, int count,
                                       const std::string& suffix) {
    std::vector<std::string> names;
    // A stem "Hum", count 2 and suffix "Music" give "Hum1Music" and "Hum2Music"; a count below 1
    // gives an empty list.
    for (int n = 1; n <= count; ++n) {
        names.push_back(stem + std::to_string(n) + suffix);
    }
    return names;
}

}  // namespace scenario
