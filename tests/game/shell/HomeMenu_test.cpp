#include <gtest/gtest.h>

#include <fstream>

#include "GameRun.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"

namespace {

using shelltest::countContaining;
using shelltest::GameRun;
using shelltest::kScripts;
using shelltest::meanColour;
using shelltest::near;
using shelltest::Rgb;

const std::string kImages = shelltest::kResources + "/ImageSource/";

engine::RefPtr<engine::Image> sourceImage(const std::string& name) {
    engine::RefPtr<engine::Image> image = engine::Image::create();
    image->initWithImageFile(kImages + name);
    return image;
}

struct ButtonProbe {
    const char* image;
    float x, y;  // the button's centre in frame pixels, worked out by hand from its design place
};

struct FrameCase {
    const char* name;
    const char* size;
    float scale;  // frame pixels per point
    ButtonProbe buttons[4];
};

const FrameCase kFrames[] = {
    {"tablet",
     "768x1024",
     1.0f,
     {{"play.png", 513, 640},
      {"privacy_policy.png", 650, 52},
      {"music_1.png", 63, 52},
      {"more_games.png", 64, 179}}},
    // 1080 x 1920: the top row keeps 52 points from the top edge, the play button stays on the
    // design area (which is centred), and points are 1.40625 pixels.
    {"phone",
     "1080x1920",
     1.40625f,
     {{"play.png", 721.4f, 1140.0f},
      {"privacy_policy.png", 914.1f, 73.1f},
      {"music_1.png", 88.6f, 73.1f},
      {"more_games.png", 90.0f, 251.7f}}},
};

void PrintTo(const FrameCase& frame, std::ostream* out) {
    *out << frame.name << " " << frame.size;
}

// The ring of a button, 30 points left of its centre, shows the picture's own colour there.
void expectButtonShows(const engine::Image* shot, const ButtonProbe& button, float scale,
                       const char* image) {
    engine::RefPtr<engine::Image> source = sourceImage(image);
    ASSERT_GT(source->getWidth(), 0) << image;
    const Rgb expected =
        meanColour(source.get(), source->getWidth() / 2 - 30, source->getHeight() / 2);
    const Rgb actual = meanColour(shot, static_cast<int>(button.x - 30 * scale + 0.5f),
                                  static_cast<int>(button.y + 0.5f));
    EXPECT_TRUE(near(actual, expected, 16)) << image << " at (" << button.x << ", " << button.y
                                            << "): " << actual << " instead of " << expected;
}

class HomeMenuFirstEntry : public ::testing::TestWithParam<FrameCase> {};

TEST_P(HomeMenuFirstEntry, ButtonsInPlaceMusicNotRestartedDefaultsWritten) {
    const FrameCase& frame = GetParam();
    const std::string data = shelltest::freshDirectory(std::string("shell_first_") + frame.name);
    const GameRun run = GameRun::run(kScripts + "/home_first_entry.script",
                                     std::string("first_") + frame.name, data, frame.size);
    ASSERT_EQ(run.exitCode, 0);
    engine::RefPtr<engine::Image> shot = run.shot("home.png");
    ASSERT_GT(shot->getWidth(), 0);
    for (const ButtonProbe& button : frame.buttons) {
        expectButtonShows(shot.get(), button, frame.scale, button.image);
    }
    EXPECT_EQ(countContaining(run.audio, "playBackgroundMusic Music/menu_bgm.ogg loop"), 1);
    EXPECT_EQ(countContaining(run.audio, "stopBackgroundMusic"), 0);
    // The launch's switch (nothing to resume yet) and track, then the trip to the background:
    // paused, and resumed on the return because music is on.
    EXPECT_EQ(run.audio, (std::vector<std::string>{
                             "resumeBackgroundMusic", "playBackgroundMusic Music/menu_bgm.ogg loop",
                             "pauseBackgroundMusic", "resumeBackgroundMusic"}));
    EXPECT_EQ(countContaining(run.log, "setUserProperties level=HomeScene"), 1);
    EXPECT_EQ(countContaining(run.log, "Assert failed"), 0);
    // Not one error line: every asset is found, and the search-path folders the game does not
    // ship (the language folders) are passed over quietly.
    EXPECT_EQ(countContaining(run.log, "E/"), 0);

    const engine::ValueMap settings =
        engine::FileUtils::getInstance().getValueMapFromFile(data + "/UserDefault.plist");
    ASSERT_EQ(settings.size(), 4u);
    EXPECT_TRUE(settings.at("IsFistLoading").asBool());
    EXPECT_TRUE(settings.at("BackgroundState").asBool());
    EXPECT_TRUE(settings.at("EffectState").asBool());
    EXPECT_EQ(settings.at("LOCAL_PAREMETER").asInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, HomeMenuFirstEntry, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

// Two runs over one settings folder: the player switches music off in the first, the second
// starts with it off and stays silent through a trip to the background, until the player
// switches it on and the menu starts its track (none was ever started in that run).
TEST(HomeMenuMusic, SwitchIsHeardOnlyWhenSwitchingOffAndSurvivesARestart) {
    const std::string data = shelltest::freshDirectory("shell_music_data");
    const ButtonProbe music = kFrames[0].buttons[2];

    const GameRun first = GameRun::run(kScripts + "/home_music_switch.script", "music_1", data);
    ASSERT_EQ(first.exitCode, 0);
    const std::vector<std::string> expectedFirst = {
        "resumeBackgroundMusic",                        // launch: music on (nothing to resume)
        "playBackgroundMusic Music/menu_bgm.ogg loop",  // launch
        "playEffect Music/button.ogg 1",                // off: its own click is heard
        "pauseBackgroundMusic",
        "resumeBackgroundMusic",  // on: effects were off, no click
        "playEffect Music/button.ogg 2",
        "pauseBackgroundMusic",
    };
    EXPECT_EQ(first.audio, expectedFirst);
    expectButtonShows(first.shot("music-off.png").get(), music, 1.0f, "music_2.png");
    expectButtonShows(first.shot("music-on.png").get(), music, 1.0f, "music_1.png");
    const engine::ValueMap left =
        engine::FileUtils::getInstance().getValueMapFromFile(data + "/UserDefault.plist");
    EXPECT_FALSE(left.at("BackgroundState").asBool());
    EXPECT_FALSE(left.at("EffectState").asBool());

    const GameRun second =
        GameRun::run(kScripts + "/home_settings_restored.script", "music_2", data);
    ASSERT_EQ(second.exitCode, 0);
    // Launch applies music off (a pause), the background pauses again, the foreground resumes
    // nothing and the menu starts nothing. Switching on: the resume finds no track, so the
    // button starts the menu's; the press's own click is not heard (effects were off).
    EXPECT_EQ(second.audio,
              (std::vector<std::string>{"pauseBackgroundMusic", "pauseBackgroundMusic",
                                        "resumeBackgroundMusic",
                                        "playBackgroundMusic Music/menu_bgm.ogg loop"}));
    expectButtonShows(second.shot("restored.png").get(), music, 1.0f, "music_2.png");
    expectButtonShows(second.shot("music-on.png").get(), music, 1.0f, "music_1.png");
    const engine::ValueMap settings =
        engine::FileUtils::getInstance().getValueMapFromFile(data + "/UserDefault.plist");
    EXPECT_TRUE(settings.at("BackgroundState").asBool());
    EXPECT_TRUE(settings.at("EffectState").asBool());
}

TEST(HomeMenuQuit, OneQuestionPerBackKeyNoClosesItYesEndsTheGame) {
    const std::string data = shelltest::freshDirectory("shell_quit_data");
    const GameRun run = GameRun::run(kScripts + "/home_quit_dialog.script", "quit", data);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.hasShot("never.png")) << "the game went on after yes";
    EXPECT_EQ(countContaining(run.log, "endSession"), 1);
    EXPECT_EQ(countContaining(run.log, "==== lpDelegate : "), 3);

    engine::RefPtr<engine::Image> before = run.shot("before.png");
    engine::RefPtr<engine::Image> dialog = run.shot("dialog.png");
    engine::RefPtr<engine::Image> afterNo = run.shot("after-no.png");
    engine::RefPtr<engine::Image> again = run.shot("dialog-again.png");
    ASSERT_GT(dialog->getWidth(), 0);

    // Sky above the box: one dialog darkens it by its 150/255 black, two would darken it twice.
    const Rgb sky = meanColour(before.get(), 384, 150);
    const Rgb darkened{sky.r * 105 / 255, sky.g * 105 / 255, sky.b * 105 / 255};
    EXPECT_TRUE(near(meanColour(dialog.get(), 384, 150), darkened, 4))
        << meanColour(dialog.get(), 384, 150) << " instead of " << darkened;
    EXPECT_TRUE(near(meanColour(afterNo.get(), 384, 150), sky, 3));
    EXPECT_TRUE(near(meanColour(again.get(), 384, 150), darkened, 4));

    // The play button's white centre, pressed: tinted (166, 166, 166).
    EXPECT_TRUE(near(meanColour(run.shot("pressed.png").get(), 513, 640), Rgb{166, 166, 166}, 2))
        << meanColour(run.shot("pressed.png").get(), 513, 640);
    EXPECT_TRUE(near(meanColour(before.get(), 513, 640), Rgb{255, 255, 255}, 2));
    // Sliding off and lifting plays nothing: 0.1 s into a fade to selection the sky would
    // already be whiter, and the button is back to its own colours.
    engine::RefPtr<engine::Image> slidOff = run.shot("slid-off.png");
    EXPECT_TRUE(near(meanColour(slidOff.get(), 384, 150), sky, 2))
        << "sliding off still played: " << meanColour(slidOff.get(), 384, 150);
    EXPECT_TRUE(near(meanColour(slidOff.get(), 513, 640), Rgb{255, 255, 255}, 2));

    // Inside the box, below the question: the box picture at its own place.
    engine::RefPtr<engine::Image> box = sourceImage("dialog_bg.png");
    const Rgb boxColour = meanColour(box.get(), 325, 158);
    EXPECT_TRUE(near(meanColour(dialog.get(), 384, 470), boxColour, 6))
        << meanColour(dialog.get(), 384, 470) << " instead of " << boxColour;
    EXPECT_TRUE(near(meanColour(again.get(), 384, 470), boxColour, 6));
    EXPECT_TRUE(near(meanColour(afterNo.get(), 384, 470), meanColour(before.get(), 384, 470), 3));
}

TEST(HomeMenuPages, PrivacyPolicyAndMoreGamesReachThePlatform) {
    const std::string data = shelltest::freshDirectory("shell_pages_data");
    const GameRun run = GameRun::run(kScripts + "/home_platform_pages.script", "pages", data);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(countContaining(run.log, "would open"), 2);
    EXPECT_EQ(countContaining(run.log, "privacy.html"), 1);
    EXPECT_EQ(countContaining(run.log, "moregames.html"), 1);
    EXPECT_EQ(countContaining(run.log, "gate closed by the back key"), 1);
    EXPECT_EQ(countContaining(run.audio, "playEffect Music/button.ogg"), 3);

    // The back key went to the gate alone: the sky is as bare as once both pages are done, not
    // darkened by a quit question under the gate.
    const Rgb sky = meanColour(run.shot("back-home.png").get(), 384, 150);
    EXPECT_TRUE(near(meanColour(run.shot("after-back.png").get(), 384, 150), sky, 3))
        << meanColour(run.shot("after-back.png").get(), 384, 150) << " instead of " << sky;
}

// Random taps, fast, over the home menu and its question, with back keys mixed in: the game
// neither crashes nor asserts. The yes button is left alone so the run lasts.
TEST(HomeMenuRandomTaps, SurvivesAFewSecondsOfRandomTapping) {
    engine::Random random(20261222);
    std::ostringstream script;
    script << "wait 0.3\n";
    for (int i = 0; i < 240; ++i) {
        const uint32_t pick = random.nextUInt32() % 20;
        if (pick == 0) {
            script << "key back\n";
        } else {
            // Half the taps land on the question's box (and the play button under it).
            const bool onBox = random.nextUInt32() % 2 == 0;
            int x = static_cast<int>(onBox ? 59 + random.nextUInt32() % 650
                                           : random.nextUInt32() % 768);
            int y = static_cast<int>(onBox ? 312 + random.nextUInt32() % 400
                                           : random.nextUInt32() % 1024);
            if (x >= 150 && x <= 370 && y >= 530 && y <= 655) {
                x += 240;  // off the yes button
            }
            script << "tap " << x << " " << y << "\n";
        }
        script << "wait " << (pick % 3 == 0 ? "0.05" : "0.016") << "\n";
    }
    script << "shot end.png\n";
    const std::string dir = shelltest::freshDirectory("shell_random_script");
    const std::string path = dir + "/random.script";
    std::ofstream(path) << script.str();

    const GameRun run =
        GameRun::run(path, "random", shelltest::freshDirectory("shell_random_data"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.hasShot("end.png"));
    EXPECT_EQ(countContaining(run.log, "Assert failed"), 0);
    EXPECT_GT(countContaining(run.log, "==== lpDelegate : "), 0);
}

}  // namespace
