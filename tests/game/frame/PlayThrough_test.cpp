#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/Image.h"
#include "game/shell/GameRun.h"

namespace {

using shelltest::countContaining;
using shelltest::GameRun;
using shelltest::kScripts;
using shelltest::meanColour;
using shelltest::near;
using shelltest::Rgb;

std::vector<std::filesystem::path> photosIn(const std::string& folder) {
    std::vector<std::filesystem::path> photos;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".jpg") {
            photos.push_back(entry.path());
        }
    }
    return photos;
}

// Every screen in the order a child meets them, through the real executable: home, the white
// man, the tray to its last page and on to dress-up, a hairstyle from the chooser, the show
// screen, a pen stroke, the photo saved to the album, and home again after the question.
TEST(PlayThrough, FromTheHomeMenuToThePhotoAndBack) {
    const GameRun run = GameRun::run(kScripts + "/play_through.script", "play_through",
                                     shelltest::freshDirectory("play_through_data"));
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(countContaining(run.log, "Assert failed"), 0);
    EXPECT_EQ(countContaining(run.log, "E/"), 0);

    // Dress-up follows the last tray page; the chooser darkens it; the chosen hairstyle shows.
    const Rgb hairBefore = meanColour(run.shot("dressup.png").get(), 384, 200);
    const Rgb hairAfter = meanColour(run.shot("dressed.png").get(), 384, 200);
    EXPECT_FALSE(near(hairBefore, hairAfter, 30)) << hairBefore << " stayed " << hairAfter;
    const Rgb wall = meanColour(run.shot("dressup.png").get(), 384, 40);
    const Rgb veiled = meanColour(run.shot("chooser.png").get(), 384, 40);
    EXPECT_LT(veiled.r + veiled.g + veiled.b, (wall.r + wall.g + wall.b) / 2);
    EXPECT_EQ(countContaining(run.audio, "playEffect Music/next_button.ogg"), 5);

    // One photo, named after the local time, with the hairstyle and without the buttons.
    const std::vector<std::filesystem::path> photos = photosIn(run.albumDirectory + "/Mossgrove");
    ASSERT_EQ(photos.size(), 1u);
    engine::RefPtr<engine::Image> photo = engine::Image::create();
    ASSERT_TRUE(photo->initWithImageFile(photos[0].string()));
    EXPECT_TRUE(near(meanColour(photo.get(), 384, 200), hairAfter, 12));
    const Rgb homeButtonPlace = meanColour(run.shot("show.png").get(), 708, 845);
    EXPECT_FALSE(near(meanColour(photo.get(), 708, 845), homeButtonPlace, 20));
    EXPECT_EQ(countContaining(run.log, "Save Successfully!"), 1);

    // Yes to the question leads home: the play button's white centre.
    EXPECT_TRUE(near(meanColour(run.shot("home.png").get(), 513, 640), Rgb{255, 255, 255}, 2));
    EXPECT_EQ(countContaining(run.audio, "playEffect Music/home_button.ogg"), 1);
}

}  // namespace
