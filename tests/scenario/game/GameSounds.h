#pragma once

// The game's sound table, and effects heard looked up by the game's sound names
// ("Ouch1Music"), through the table, in what the recorder wrote.

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"

namespace scenario {

// Loads the sound table of the game's configuration into the game's audio engine; false (the
// configuration logged why) when it has none.
bool useGameSoundTable();

// How many effects were started from the files of the sound names, all together.
int effectStarts(const engine::RecordingAudioBackend& recorder,
                 const std::vector<std::string>& soundNames);

// The effect line ("playEffect Music/<file>", as effectsStarted() gives) for a sound name.
std::string effectLine(const std::string& soundName);

// `stem` + n + `suffix` for n = 1 ... count: the numbered sound names ("Hum1Music" ...).
std::vector<std::string> numberedNames(const std::string& stem, int count,
                                       const std::string& suffix = "");

}  // namespace scenario
