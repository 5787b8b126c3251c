/*
 * Drives a Scheduler by hand with fixed time steps and checks on which updates its callbacks run.
 * A parameterised table covers interval, repeat count and delay; the separate tests cover long
 * frames, pausing, changes made from inside callbacks and rescheduling. Timers are identified by a
 * target address together with a key string, so plain local ints serve as targets and their values
 * don't matter.
 */
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct TimingCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    int frames;
    std::vector<int> expectedFrames;  // 1-based frame numbers on which the timer fires
};

// Short names in test listings instead of a byte dump.
void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

class SchedulerTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SchedulerTiming, FiresOnTheExpectedFrames) {
    const TimingCase& c = GetParam();
    Scheduler scheduler;
    int target = 0;
    // Declared outside the loop because the callback captures it by reference and records its
    // value at the moment of firing.
    int frame = 0;
    std::vector<int> fired;
    scheduler.schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat,
                       c.delay, false, "timer");
    for (frame = 1; frame <= c.frames; ++frame) {
        scheduler.update(kFrame);
    }
    EXPECT_EQ(fired, c.expectedFrames);
}

// Each row runs past its last expected firing, so a surplus call would show up. The five-second
// row adds up 600 float steps, where accumulated rounding could push a firing to the next frame.
// The names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerTiming,
    ::testing::Values(
        TimingCase{"EveryFrame", 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, 4, {1, 2, 3, 4}},
        TimingCase{"EveryFrameTwoRepeats", 0.0f, 2, 0.0f, 5, {1, 2, 3}},
        TimingCase{"HalfSecond", 0.5f, Scheduler::REPEAT_FOREVER, 0.0f, 95, {30, 60, 90}},
        TimingCase{"OnceAfterOneSecond", 0.0f, 0, 1.0f, 130, {60}},
        TimingCase{"DelayThenInterval", 0.25f, 2, 0.5f, 200, {30, 45, 60}},
        TimingCase{"FiveSecondTick", 5.0f, Scheduler::REPEAT_FOREVER, 0.0f, 601, {300, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, LongFrameFiresEveryIntervalItCovers) {
    Scheduler scheduler;
    int target = 0;
    std::vector<float> calls;
    scheduler.schedule([&](float dt) { calls.push_back(dt); }, &target, 0.25f,
                       Scheduler::REPEAT_FOREVER, 0.0f, false, "t");
    // 0.8 holds three whole intervals of 0.25, with 0.05 left over. The callback is given the
    // interval, not the length of the frame.
    scheduler.update(0.8f);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[0], 0.25f);
}

TEST(Scheduler, PausedTargetKeepsItsProgress) {
    Scheduler scheduler;
    int target = 0;
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, &target, 1.0f, Scheduler::REPEAT_FOREVER, 0.0f,
                       false, "t");
    for (int i = 0; i < 30; ++i)
        scheduler.update(kFrame);
    scheduler.pauseTarget(&target);
    // Had these 100 frames counted, the one-second timer would have fired. The 30 frames before
    // the pause and 29 after it make 59, so the next update is the 60th and fires.
    for (int i = 0; i < 100; ++i)
        scheduler.update(kFrame);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&target);
    for (int i = 0; i < 29; ++i)
        scheduler.update(kFrame);
    EXPECT_EQ(fired, 0);
    scheduler.update(kFrame);
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, TimersScheduledPausedWaitForResume) {
    Scheduler scheduler;
    int target = 0;
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, &target, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f,
                       true, "t");
    scheduler.update(kFrame);
    EXPECT_EQ(fired, 0);
    // Scheduling with the paused flag marks the target itself as paused, so resumeTarget is what
    // releases the timer.
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    scheduler.resumeTarget(&target);
    scheduler.update(kFrame);
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, CallbacksMayChangeTheSchedulerWhileItUpdates) {
    Scheduler scheduler;
    // The victim has a target of its own, so that removing everything for b leaves the other
    // timers alone.
    int a = 0, b = 0;
    std::vector<std::string> log;
    // "self" removes itself, "killer" removes "victim" (scheduled after it), "spawner" adds
    // "child", which must not fire during the update that created it.
    scheduler.schedule(
        [&](float) {
            log.push_back("self");
            scheduler.unschedule("self", &a);
        },
        &a, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, false, "self");
    scheduler.schedule(
        [&](float) {
            log.push_back("killer");
            scheduler.unscheduleAllForTarget(&b);
        },
        &a, 0.0f, 0, 0.0f, false, "killer");
    scheduler.schedule([&](float) { log.push_back("victim"); }, &b, 0.0f, Scheduler::REPEAT_FOREVER,
                       0.0f, false, "victim");
    scheduler.schedule(
        [&](float) {
            log.push_back("spawner");
            scheduler.schedule([&](float) { log.push_back("child"); }, &a, 0.0f, 0, 0.0f, false,
                               "child");
        },
        &a, 0.0f, 0, 0.0f, false, "spawner");
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "killer", "spawner"}));
    log.clear();
    scheduler.update(kFrame);
    // The killer and the spawner had a repeat count of 0 and are finished, and self removed
    // itself, which leaves the child alone.
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    EXPECT_FALSE(scheduler.isScheduled("self", &a));
    EXPECT_FALSE(scheduler.isScheduled("child", &a));
}

TEST(Scheduler, ReschedulingAKeyReplacesItsTiming) {
    Scheduler scheduler;
    int target = 0;
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, &target, 1.0f, 0, 0.0f, false, "t");
    for (int i = 0; i < 50; ++i)
        scheduler.update(kFrame);
    // Same key and target after 50 of 60 frames. Kept progress would make it fire 10 frames later;
    // instead it needs a full 60. The final value of 10, not 11, shows that the old callback is
    // gone.
    scheduler.schedule([&](float) { fired += 10; }, &target, 1.0f, 0, 0.0f, false, "t");
    for (int i = 0; i < 59; ++i)
        scheduler.update(kFrame);
    EXPECT_EQ(fired, 0);
    scheduler.update(kFrame);
    EXPECT_EQ(fired, 10);
}

}  // namespace
}  // namespace engine
