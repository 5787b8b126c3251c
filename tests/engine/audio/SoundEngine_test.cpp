/*
 * Checks that SoundEngine objects are mere handles on one backend held for the whole class. One
 * test clears the installed backend and expects a silent one in its place; the other installs a
 * recorder, calls it through two objects, one of a derived class, and compares the recorded lines.
 */
#include "engine/audio/SoundEngine.h"

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

const std::string kFixtures = MOSSGROVE_SOURCE_DIR "/tests/engine/audio/fixtures";

// The game's audio class derives from SoundEngine and adds calls by sound name that hide the
// engine's by-file ones; it reaches the engine's through the qualified name.
class NamedSounds : public SoundEngine {
public:
    unsigned int playEffect(const char* soundName) {
        // The qualified name is needed: the overload here hides the engine's, and an unqualified
        // call with a std::string would not compile. "tone" becomes "tone.ogg".
        return SoundEngine::playEffect(std::string(soundName) + ".ogg");
    }
};

TEST(SoundEngine, WithNoBackendInstalledEverythingGoesToASilentOne) {
    SoundEngine::setBackend(nullptr);
    SoundEngine sound;
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&SoundEngine::backend()), nullptr);
    EXPECT_FALSE(sound.willPlayBackgroundMusic());
    EXPECT_NE(sound.playEffect(kFixtures + "/blip.ogg"), 0u);
}

TEST(SoundEngine, EveryInstanceSharesTheInstalledBackend) {
    // Relative names such as "blip.ogg" are looked up in the fixtures, with no extra search paths
    // left from other tests.
    FileUtils::getInstance().setDefaultResourceRootPath(kFixtures);
    FileUtils::getInstance().setSearchPaths({});
    auto recorder = std::make_shared<RecordingAudioBackend>();
    SoundEngine::setBackend(recorder);

    SoundEngine first;
    NamedSounds second;
    EXPECT_EQ(first.playEffect("blip.ogg"), 1u);
    EXPECT_EQ(second.playEffect("tone"), 2u);
    second.SoundEngine::stopEffect(1);
    first.setEffectsVolume(0.5f);
    // Set through one object and read through the other, so a volume kept per object would fail.
    EXPECT_FLOAT_EQ(second.getEffectsVolume(), 0.5f);
    EXPECT_EQ(&SoundEngine::backend(), recorder.get());
    EXPECT_EQ(recorder->lines(),
              (std::vector<std::string>{"playEffect blip.ogg 1", "playEffect tone.ogg 2",
                                        "stopEffect - 1", "setEffectsVolume 0.50"}));
    // The backend outlives the objects, so it is cleared here to keep later tests from playing
    // into this recorder.
    SoundEngine::setBackend(nullptr);
}

}  // namespace
}  // namespace engine
