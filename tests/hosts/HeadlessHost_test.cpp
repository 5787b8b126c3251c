#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "HostRun.h"
#include "TestApplication.h"

namespace {

using hosttest::HostRun;
using hosttest::meanColour;
using hosttest::near;
using hosttest::Rgb;
using hosttest::TestApplication;

const std::string kResources = std::string(MOSSGROVE_SOURCE_DIR) + "/Resources";

Rgb rgb(const engine::Color3B& colour) {
    return {colour.r, colour.g, colour.b};
}

// Taps the button, looks half-way through the fade and after it, then ends the game with the
// back key; the last shot must never be taken.
std::string tapScript(const std::string& sizeLine, int tapX, int tapY) {
    return sizeLine +
           "wait 0.5\n"
           "shot before.png\n"
           "tap " +
           std::to_string(tapX) + " " + std::to_string(tapY) +
           "\n"
           "wait 0.5\n"
           "shot mid.png\n"
           "wait 1.0\n"
           "shot after.png\n"
           "key back\n"
           "wait 1\n"
           "shot never.png\n";
}

struct FrameCase {
    const char* name;
    const char* sizeLine;              // the script's first line, if any
    std::vector<std::string> options;  // extra command line
    int width, height;
    // Frame pixels, origin top-left, worked out by hand from the design points: the design
    // area is scaled by max(w / 768, h / 1024) and centred, cutting off the sides on a phone.
    float scale;
    int buttonX, buttonY, plainX, plainY;
};

void PrintTo(const FrameCase& frame, std::ostream* out) {
    *out << frame.name;
}

const FrameCase kFrames[] = {
    {"tablet_default", "", {}, 768, 1024, 1.0f, 384, 512, 150, 512},
    {"phone_by_script", "size 1080 1920\n", {}, 1080, 1920, 1.875f, 540, 960, 101, 960},
    // --size wins over the script's size line.
    {"phone_by_option",
     "size 768 1024\n",
     {"--size", "1080x1920"},
     1080,
     1920,
     1.875f,
     540,
     960,
     101,
     960},
};

class HeadlessTap : public ::testing::TestWithParam<FrameCase> {};

TEST_P(HeadlessTap, FadesThroughWhiteToTheSecondSceneWithTheButtonSoundAndEndsCleanly) {
    const FrameCase& frame = GetParam();
    std::vector<std::string> options = frame.options;
    options.insert(options.end(), {"--seed", "9"});
    const HostRun run =
        HostRun::headless(std::string("tap_") + frame.name,
                          tapScript(frame.sizeLine, frame.buttonX, frame.buttonY), options);
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const Rgb first = rgb(TestApplication::kFirstColour);
    const Rgb second = rgb(TestApplication::kSecondColour);
    auto before = run.shot("before.png");
    ASSERT_EQ(before->getWidth(), frame.width);
    ASSERT_EQ(before->getHeight(), frame.height);
    EXPECT_TRUE(near(meanColour(before.get(), frame.plainX, frame.plainY), first, 1))
        << meanColour(before.get(), frame.plainX, frame.plainY);
    // The button's picture, 70 points left of its centre, where play.png is plain green.
    engine::RefPtr<engine::Image> play = engine::Image::create();
    ASSERT_TRUE(play->initWithImageFile(kResources + "/ImageSource/play.png"));
    const Rgb picture = meanColour(play.get(), play->getWidth() / 2 - 70, play->getHeight() / 2);
    const Rgb ring =
        meanColour(before.get(), static_cast<int>(frame.buttonX - 70 * frame.scale), frame.buttonY);
    EXPECT_TRUE(near(ring, picture, 8)) << ring << " instead of " << picture;

    // Half-way the white covers everything (within the frame the tap's change waits for).
    auto mid = run.shot("mid.png");
    for (const auto& [x, y] :
         {std::pair{frame.plainX, frame.plainY}, std::pair{frame.buttonX, frame.buttonY}}) {
        const Rgb colour = meanColour(mid.get(), x, y);
        EXPECT_GE(std::min({colour.r, colour.g, colour.b}), 235) << colour << " at " << x;
    }

    auto after = run.shot("after.png");
    for (const auto& [x, y] :
         {std::pair{frame.plainX, frame.plainY}, std::pair{frame.buttonX, frame.buttonY},
          std::pair{5, 5}, std::pair{frame.width - 5, frame.height - 5}}) {
        const Rgb colour = meanColour(after.get(), x, y);
        EXPECT_TRUE(near(colour, second, 1)) << colour << " at " << x << ", " << y;
    }

    EXPECT_EQ(hosttest::readLines(run.path("audio.log")),
              std::vector<std::string>{"playEffect Music/button.ogg 1"});
    // The back key ended the game: the run stopped there, successfully.
    EXPECT_FALSE(hosttest::fileExists(run.shotPath("never.png")));
}

INSTANTIATE_TEST_SUITE_P(Frames, HeadlessTap, ::testing::ValuesIn(kFrames));

TEST(HeadlessHost, TapBesideTheButtonChangesNothing) {
    const HostRun run = HostRun::headless("tap_beside", tapScript("", 150, 512), {"--seed", "9"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Rgb colour = meanColour(run.shot("after.png").get(), 150, 512);
    EXPECT_TRUE(near(colour, rgb(TestApplication::kFirstColour), 1)) << colour;
    EXPECT_TRUE(hosttest::readLines(run.path("audio.log")).empty());
    // The first scene has no back-key handler, so the script runs to its end.
    EXPECT_TRUE(hosttest::fileExists(run.shotPath("never.png")));
}

// The steam particles are in every shot, so the shots depend on the random source.
const std::string kRepeatScript =
    "wait 0.7\n"
    "shot a.png\n"
    "drag 100 900 300 900 0.3\n"
    "tap 384 512\n"
    "wait 0.3\n"
    "shot b.png\n";

TEST(HeadlessHost, SameScriptAndSeedGiveByteIdenticalShots) {
    const HostRun one = HostRun::headless("repeat_1", kRepeatScript, {"--seed", "11"});
    const HostRun two = HostRun::headless("repeat_2", kRepeatScript, {"--seed", "11"});
    // Drawing the screen on frames no shot looks at must not change what the shots show.
    const HostRun everyFrame =
        HostRun::headless("repeat_every", kRepeatScript, {"--seed", "11", "--draw-every-frame"});
    const HostRun otherSeed = HostRun::headless("repeat_other", kRepeatScript, {"--seed", "12"});
    for (const HostRun* run : {&one, &two, &everyFrame, &otherSeed}) {
        ASSERT_EQ(run->exitCode, 0) << run->errors;
    }
    for (const char* name : {"a.png", "b.png"}) {
        const std::string reference = hosttest::readFile(one.shotPath(name));
        ASSERT_FALSE(reference.empty()) << name;
        EXPECT_TRUE(reference == hosttest::readFile(two.shotPath(name))) << name;
        EXPECT_TRUE(reference == hosttest::readFile(everyFrame.shotPath(name))) << name;
    }
    // Otherwise the comparison above would prove nothing about the seed.
    EXPECT_FALSE(hosttest::readFile(one.shotPath("a.png")) ==
                 hosttest::readFile(otherSeed.shotPath("a.png")));
}

TEST(HeadlessHost, BackgroundAndForegroundReachTheApplication) {
    // The application stops its frame loop in the background: nothing moves until it is back.
    const HostRun run = HostRun::headless("background",
                                          "wait 0.5\nshot a.png\nbackground\nwait 1\nshot b.png\n"
                                          "foreground\nwait 0.5\nshot c.png\n",
                                          {"--seed", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string before = hosttest::readFile(run.shotPath("a.png"));
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == hosttest::readFile(run.shotPath("b.png")));
    EXPECT_FALSE(before == hosttest::readFile(run.shotPath("c.png")));
}

// Work that needs no context (the game decodes its first pictures there) overlaps the making
// of it only if the application hears of the launch first.
TEST(HeadlessHost, TheApplicationHearsOfTheLaunchBeforeTheContextIsMade) {
    const HostRun run = HostRun::headless("will_launch", "wait 0.1\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string log = hosttest::readFile(run.path("log.txt"));
    const std::string line = "D/test: will launch with no GL context\n";
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("will launch", at + line.size()), std::string::npos) << "told twice";
}

TEST(HeadlessHost, LosingTheContextKeepsDrawingTheSame) {
    // The label, the sprites, the button and the particles' texture are all made again.
    const HostRun lost = HostRun::headless(
        "context_lost", "wait 0.5\nlose-context\nwait 0.5\nshot s.png\n", {"--seed", "4"});
    const HostRun kept =
        HostRun::headless("context_kept", "wait 1.0\nshot s.png\n", {"--seed", "4"});
    ASSERT_EQ(lost.exitCode, 0) << lost.errors;
    ASSERT_EQ(kept.exitCode, 0) << kept.errors;
    const std::string reference = hosttest::readFile(kept.shotPath("s.png"));
    ASSERT_FALSE(reference.empty());
    EXPECT_TRUE(reference == hosttest::readFile(lost.shotPath("s.png")));
}

TEST(HeadlessHost, ContextLostDuringTheFadeStillEndsOnTheSecondScene) {
    const HostRun run = HostRun::headless(
        "context_fade", "wait 0.1\ntap 384 512\nwait 0.3\nlose-context\nwait 1.0\nshot s.png\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Rgb colour = meanColour(run.shot("s.png").get(), 150, 512);
    EXPECT_TRUE(near(colour, rgb(TestApplication::kSecondColour), 1)) << colour;
}

TEST(HeadlessHost, MalformedScriptExitsTwoNamingTheLineAndRunsNothing) {
    const HostRun run =
        HostRun::headless("malformed", "wait 0.1\nshot first.png\ntap 10 twenty\nshot b.png\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(run.scriptPath() + ": line 3: \"twenty\" is not a number"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(hosttest::fileExists(run.shotPath("first.png")));
}

// SIGINT and SIGTERM end a run between frames with 130 and 143, through the same clean
// shutdown as the end of a script: the log is complete, later commands do not run.
TEST(HeadlessHost, QuitSignalsEndTheRunCleanlyWithTheirCodes) {
    for (const auto& [signal, code] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
        const HostRun run =
            HostRun::headless("signal_" + std::to_string(signal),
                              "wait 0.25\nshot before.png\nwait 60\nshot after.png\n", {},
                              "MOSSGROVE_TEST_RAISE=" + std::to_string(signal));
        EXPECT_EQ(run.exitCode, code) << run.errors;
        EXPECT_TRUE(hosttest::fileExists(run.shotPath("before.png")));
        EXPECT_FALSE(hosttest::fileExists(run.shotPath("after.png")));
        EXPECT_NE(hosttest::readFile(run.path("log.txt"))
                      .find("D/host: ended by signal " + std::to_string(signal)),
                  std::string::npos);
    }
}

struct CommandLine {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* output;  // expected on standard output
    const char* errors;  // expected on standard error
};

void PrintTo(const CommandLine& line, std::ostream* out) {
    *out << line.name;
}

class HostCommandLine : public ::testing::TestWithParam<CommandLine> {};

TEST_P(HostCommandLine, ExitsWithItsCodeAndMessage) {
    const CommandLine& line = GetParam();
    HostRun run = HostRun::prepare(std::string("command_") + line.name);
    run.execute(line.arguments);
    EXPECT_EQ(run.exitCode, line.exitCode) << run.errors;
    EXPECT_NE(run.output.find(line.output), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find(line.errors), std::string::npos) << run.errors;
}

const CommandLine kCommandLines[] = {
    {"help", {"--help"}, 0, "usage: mossgrove", ""},
    {"version", {"--version"}, 0, "mossgrove " MOSSGROVE_VERSION "\n", ""},
    {"incomplete_resources",
     {"--headless", "--script", "a", "--resources", "/nonexistent"},
     1,
     "",
     "mossgrove: --resources \"/nonexistent\" is not the game's data folder "
     "(DoreriVEDConfig.plist is missing)"},
    {"unknown", {"--headless", "--frobnicate"}, 2, "", "unknown option \"--frobnicate\""},
    {"bad_size", {"--size", "big"}, 2, "", "--size wants WxH"},
    {"no_script", {"--headless"}, 2, "", "--headless needs --script FILE"},
    {"missing_script",
     {"--headless", "--script", "/nonexistent/run.script"},
     2,
     "",
     "cannot read the script \"/nonexistent/run.script\""},
    {"unwritable_log",
     {"--log", "/nonexistent/dir/log.txt"},
     1,
     "",
     "cannot write the log file \"/nonexistent/dir/log.txt\""},
};

INSTANTIATE_TEST_SUITE_P(Table, HostCommandLine, ::testing::ValuesIn(kCommandLines));

}  // namespace
