#pragma once

// Sound heard through the recording audio backend: every call the engine makes, one line each
// ("playEffect Music/ouch.ogg 3"), looked at after the fact.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"

namespace scenario {

// A fresh recorder installed as the sound engine's backend; it stays installed until another
// backend (or none) is set.
std::shared_ptr<engine::RecordingAudioBackend> recordSound();

// The effects started, in order, as "playEffect <file>" (the effect's id left out); background
// music is not among them.
std::vector<std::string> effectsStarted(const engine::RecordingAudioBackend& recorder);

// How many effects were started from `file` (as the engine names it, "Music/ouch.ogg").
int startsOf(const engine::RecordingAudioBackend& recorder, const std::string& file);

}  // namespace scenario
