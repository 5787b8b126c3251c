// The game on a data folder with damaged files, as a player's copy may be: each one is named
// in the log once, with what is wrong with it, and the game goes on. Guards damaged files that
// said nothing: the quit question drawn with a font cut short had no text and no log line, and
// music and sounds cut short or damaged were never noticed by the headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameRun.h"

namespace {

namespace fs = std::filesystem;
using shelltest::countContaining;

const std::string kResources = MOSSGROVE_SOURCE_DIR "/Resources";
const std::string kFixtures = MOSSGROVE_SOURCE_DIR "/tests/engine";

// A data folder of links to the shipped files, but for the damaged ones given.
std::string dataFolderWith(const std::string& base,
                           const std::vector<std::pair<std::string, std::string>>& damaged) {
    const std::string folder = base + "/Resources";
    for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
        const fs::path target = folder / fs::relative(entry.path(), kResources);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    for (const auto& [file, replacement] : damaged) {
        fs::remove(folder + "/" + file);
        fs::copy_file(replacement, folder + "/" + file);
    }
    return folder;
}

TEST(DamagedAssets, EachDamagedFileIsNamedOnceAndTheGameGoesOn) {
    const std::string base = shelltest::freshDirectory("damaged_assets");
    const std::string resources = dataFolderWith(
        base, {{"fonts/LiberationSans-Bold.ttf", kFixtures + "/io/fixtures/sans-cut-72825.ttf"},
               {"Music/menu_bgm.ogg", kFixtures + "/audio/fixtures/music-cut.ogg"},
               {"Music/button.ogg", kFixtures + "/audio/fixtures/button-flipped.ogg"}});
    const shelltest::GameRun run =
        shelltest::GameRun::run(shelltest::kScripts + "/damaged_assets.script", "damaged_assets",
                                base + "/data", "", "--resources '" + resources + "'");
    ASSERT_EQ(run.exitCode, 0) << "see " << run.baseDirectory;
    EXPECT_TRUE(run.hasShot("dialog.png"));

    EXPECT_EQ(countContaining(run.log, "fonts/LiberationSans-Bold.ttf: cut short"), 1);
    EXPECT_EQ(countContaining(run.log, "Music/menu_bgm.ogg\" is damaged (cut short"), 1);
    EXPECT_EQ(countContaining(run.log, "Music/button.ogg\" is damaged (the page"), 1);
    // What a player would hear: neither damaged file is played; the other sounds are.
    EXPECT_EQ(countContaining(run.audio, "menu_bgm.ogg"), 0);
    EXPECT_EQ(countContaining(run.audio, "button.ogg"), 0);
    EXPECT_GT(run.audio.size(), 0u);
    if (!::testing::Test::HasFailure()) {
        fs::remove_all(base);
    }
}

}  // namespace
