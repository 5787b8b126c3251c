#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/Random.h"
#include "game/shell/GameRun.h"

namespace {

using shelltest::countContaining;
using shelltest::GameRun;
using shelltest::kScripts;
using shelltest::meanColour;
using shelltest::near;
using shelltest::Rgb;

struct Man {
    const char* name;
    int model;
    int portraitX, portraitY;  // the portrait's centre, frame pixels at 768 x 1024
    Rgb skin;                  // the colour of the portrait's centre and of the model's brow
};

// The skins as drawn in model_*.png and *_model.png.
const Man kMen[] = {
    {"white", 1, 469, 290, {249, 216, 191}},
    {"yellow", 2, 210, 607, {240, 191, 122}},
    {"black", 3, 534, 754, {138, 86, 54}},
};

// The model's brow, between hair and eyes, in frame pixels: the model stands bottom-centred on
// the design area, so at 768 x 1024 its own pixel grid is the frame's.
constexpr int kBrowX = 384, kBrowY = 315;

void expectNoErrors(const GameRun& run) {
    EXPECT_EQ(countContaining(run.log, "Assert failed"), 0);
    EXPECT_EQ(countContaining(run.log, "E/"), 0);
}

TEST(SelectionScreen, PortraitsShowAndBackReturnsHome) {
    const GameRun run = GameRun::run(kScripts + "/selection_and_back.script", "select_back",
                                     shelltest::freshDirectory("frame_select_data"));
    ASSERT_EQ(run.exitCode, 0);
    engine::RefPtr<engine::Image> shot = run.shot("selection.png");
    ASSERT_GT(shot->getWidth(), 0);
    for (const Man& man : kMen) {
        const Rgb seen = meanColour(shot.get(), man.portraitX, man.portraitY);
        EXPECT_TRUE(near(seen, man.skin, 6)) << man.name << ": " << seen;
    }
    // The home menu's play button, white in its middle, is back.
    EXPECT_TRUE(near(meanColour(run.shot("home.png").get(), 513, 640), Rgb{255, 255, 255}, 2));
    EXPECT_EQ(countContaining(run.audio, "playEffect Music/previous_button.ogg"), 1);
    EXPECT_EQ(countContaining(run.log, "level=HomeScene"), 2);
    expectNoErrors(run);
}

class PickAMan : public ::testing::TestWithParam<Man> {};

// Each portrait leads to a grooming scene with that man (his skin on screen), his hum and the
// grooming track, and the analytics level names the choice.
TEST_P(PickAMan, GroomingSceneShowsTheChosenMan) {
    const Man& man = GetParam();
    std::ostringstream script;
    script << "wait 0.5\ntap 513 640\nwait 1.5\ntap " << man.portraitX << " " << man.portraitY
           << "\nwait 1.5\nshot grooming.png\n";
    const std::string dir = shelltest::freshDirectory(std::string("frame_pick_") + man.name);
    std::ofstream(dir + "/pick.script") << script.str();

    const GameRun run = GameRun::run(dir + "/pick.script", std::string("pick_") + man.name, dir);
    ASSERT_EQ(run.exitCode, 0);
    const Rgb brow = meanColour(run.shot("grooming.png").get(), kBrowX, kBrowY);
    EXPECT_TRUE(near(brow, man.skin, 6)) << brow;
    EXPECT_EQ(countContaining(run.log, "level=Select=" + std::to_string(man.model)), 1);
    EXPECT_EQ(countContaining(run.log, "level=Select="), 1);
    EXPECT_EQ(countContaining(run.audio, "playEffect Music/hum_"), 1);
    EXPECT_EQ(countContaining(run.audio, "playBackgroundMusic Music/bgm.ogg loop"), 1);
    expectNoErrors(run);
}

INSTANTIATE_TEST_SUITE_P(Men, PickAMan, ::testing::ValuesIn(kMen),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GroomingOverlay, PagesTurnToTheEndsAndBackOnPageOneLeavesHome) {
    const GameRun run = GameRun::run(kScripts + "/grooming_pages.script", "pages",
                                     shelltest::freshDirectory("frame_pages_data"));
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(countContaining(run.audio, "playEffect Music/next_button.ogg"), 3);
    EXPECT_EQ(countContaining(run.audio, "playEffect Music/previous_button.ogg"), 4);

    // The tray's left third: the towel on page 1, tool 9 on page 4; three backs bring the towel
    // back.
    auto tray = [&](const char* shot) { return meanColour(run.shot(shot).get(), 128, 870, 6); };
    EXPECT_FALSE(near(tray("page1.png"), tray("page4.png"), 10));
    EXPECT_TRUE(near(tray("page1.png"), tray("page1-again.png"), 2));
    EXPECT_TRUE(near(meanColour(run.shot("home.png").get(), 513, 640), Rgb{255, 255, 255}, 2));
    EXPECT_EQ(countContaining(run.audio, "playBackgroundMusic Music/menu_bgm.ogg loop"), 2);
    expectNoErrors(run);
}

// Seeded random taps, drags and back keys for some virtual seconds across the home menu,
// selection and grooming (wherever they lead): no crash, no error line. Taps keep off the quit
// question's yes button so the run lasts.
TEST(FrameRandomTaps, SurviveSecondsOfRandomInput) {
    engine::Random random(20261223);
    std::ostringstream script;
    script << "wait 0.5\ntap 513 640\nwait 1.5\n";
    for (int i = 0; i < 300; ++i) {
        const uint32_t pick = random.nextUInt32() % 30;
        int x = static_cast<int>(random.nextUInt32() % 768);
        int y = static_cast<int>(random.nextUInt32() % 1024);
        if (x >= 150 && x <= 370 && y >= 530 && y <= 655) {
            x += 240;
        }
        if (pick == 0) {
            script << "key back\n";
        } else if (pick < 6) {
            // From the tray up over the model.
            script << "drag " << x << " " << 860 + y % 120 << " " << random.nextUInt32() % 768
                   << " " << random.nextUInt32() % 700 << " 0.3\n";
        } else {
            script << "tap " << x << " " << y << "\n";
        }
        script << "wait " << (pick % 3 == 0 ? "0.1" : "0.02") << "\n";
    }
    script << "shot end.png\n";
    const std::string dir = shelltest::freshDirectory("frame_random");
    std::ofstream(dir + "/random.script") << script.str();

    const GameRun run = GameRun::run(dir + "/random.script", "frame_random", dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.hasShot("end.png"));
    EXPECT_GT(countContaining(run.log, "level=Select="), 0) << "the taps never left selection";
    expectNoErrors(run);
}

}  // namespace
