/*
 * Checks that the backend without sound still keeps the state a caller can ask about: whether
 * music counts as playing, and which id the next effect gets. The music test leads one backend
 * through a table of calls and compares its answer after each; the other test follows the ids
 * across stops.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// The game decides whether to start the menu track by asking whether music plays, so the silent
// backend must answer as a real player would.
TEST(SilentAudioBackend, MusicStateFollowsTheCalls) {
    struct Step {
        const char* call;
        std::function<void(SilentAudioBackend&)> apply;
        bool playingAfter;
    };
    // The order matters, since each step starts from the state the one before it left. After
    // "play" the answer is true, "pause" makes it false, the rewind must not undo that pause, and
    // "resume" makes it true again. After "stop" there is no track left, so the same resume stays
    // false.
    const std::vector<Step> steps = {
        {"resume before any track", [](auto& b) { b.resumeBackgroundMusic(); }, false},
        {"pause before any track", [](auto& b) { b.pauseBackgroundMusic(); }, false},
        {"play", [](auto& b) { b.playBackgroundMusic("/m.ogg", true); }, true},
        {"pause", [](auto& b) { b.pauseBackgroundMusic(); }, false},
        {"rewind while paused", [](auto& b) { b.rewindBackgroundMusic(); }, false},
        {"resume", [](auto& b) { b.resumeBackgroundMusic(); }, true},
        {"stop", [](auto& b) { b.stopBackgroundMusic(false); }, false},
        {"resume after stop", [](auto& b) { b.resumeBackgroundMusic(); }, false},
        {"pause then play",
         [](auto& b) {
             b.playBackgroundMusic("/m.ogg", true);
             b.pauseBackgroundMusic();
             // A new track starts unpaused, whatever happened to the one before.
             b.playBackgroundMusic("/n.ogg", false);
         },
         true},
    };
    SilentAudioBackend backend;
    for (const Step& step : steps) {
        step.apply(backend);
        EXPECT_EQ(backend.isBackgroundMusicPlaying(), step.playingAfter) << step.call;
    }
}

TEST(SilentAudioBackend, IssuesFreshIdsFromOne) {
    SilentAudioBackend backend;
    EXPECT_EQ(backend.playEffect("/a.ogg", false), 1u);
    backend.stopEffect(1);
    backend.stopAllEffects();
    // Stopping effects does not reset the counter: id 1 has been used, so the same file now gets
    // 2.
    EXPECT_EQ(backend.playEffect("/a.ogg", true), 2u);
    EXPECT_EQ(backend.playEffect("/b.ogg", false), 3u);
}

}  // namespace
}  // namespace engine
