// Asset check for the sound half of Resources/: the sound table names every sound the game asks
// for, every file decodes and is audible, lengths suit their use, and the fonts load.

#include <SDL.h>
#include <SDL_mixer.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/Base/SearchPaths.h"
#include "engine/io/FileUtils.h"

namespace {

const std::string kResources = MOSSGROVE_SOURCE_DIR "/Resources";

// The sound names the game asks for, written out here independently of the recipes in
// assets/sound so that a name dropped or misspelt there is caught.
std::vector<std::string> vocabulary() {
    std::vector<std::string> names = {
        "MenuBGMMusic",
        "BGMMusic",
        "ButtonMusic",
        "PriviousBtnMusic",
        "NextBtnMusic",
        "HomeBtnMusic",
        "TakePhotoMusic",
        "NiceMusic",
        "NoMusic",
        "OhMusic",
        "YeahMusic",
        "CoolMusic",
        "ExcellentMusic",
        "GoodMusic",
        "GreatMusic",
        "NoThisOneMusic",
        "SelectIconSuccessMusic",
        "UseUnplugMusic",
        "PickTowelMusic",
        "PickShowerHeadMusic",
        "PickFoamMusic",
        "PickRazorMusic",
        "PickShaverMusic",
        "PickUnplugMusic",
        "PickOintmentMusic",
        "PickAfterShaveMusic",
        "TowelMusic",
        "UseShowerHeadMusic",
        "UseFoamMusic",
        "UseRazorMusic",
        "UseRazorBreadMusic",
        "UseShaverMusic",
        "UseOintmentMusic",
        "UseAfterShaveMusic",
        "UseBathFlowerMusic",
    };
    struct Pattern {
        const char* format;
        int count;
    };
    for (const Pattern& p :
         {Pattern{"Hum%dMusic", 10}, Pattern{"SelectFilter%d", 10}, Pattern{"Ouch%dMusic", 7}}) {
        for (int n = 1; n <= p.count; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, p.format, n);
            names.push_back(name);
        }
    }
    return names;
}

bool isMusic(const std::string& name) {
    return name == "MenuBGMMusic" || name == "BGMMusic";
}

// Points the engine's file lookup at Resources/ with the search paths the game adds at launch.
void useGameSearchPaths() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(kResources);
    files.setSearchPaths(gameSearchPaths());
}

// Sound name -> "FileName" of DoreriVEDConfig.plist's "SoundInfo", read as the game reads it;
// an entry without a string "FileName" maps to "".
std::map<std::string, std::string> loadSoundTable() {
    useGameSearchPaths();
    std::map<std::string, std::string> table;
    const engine::ValueMap config =
        engine::FileUtils::getInstance().getValueMapFromFile("DoreriVEDConfig.plist");
    auto info = config.find("SoundInfo");
    if (info == config.end()) {
        return table;
    }
    for (const auto& [name, entry] : info->second.asValueMap()) {
        const engine::ValueMap& fields = entry.asValueMap();
        auto file = fields.find("FileName");
        const bool isString =
            file != fields.end() && file->second.getType() == engine::Value::Type::String;
        table[name] = isString ? file->second.asString() : "";
    }
    return table;
}

TEST(SoundTable, NamesEveryVocabularySoundAndNothingElse) {
    const auto table = loadSoundTable();
    ASSERT_FALSE(table.empty()) << "no SoundInfo in DoreriVEDConfig.plist";
    const auto names = vocabulary();
    for (const std::string& name : names) {
        auto it = table.find(name);
        if (it == table.end()) {
            ADD_FAILURE() << name << " has no entry in SoundInfo";
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << name << " has no FileName";
    }
    const std::set<std::string> known(names.begin(), names.end());
    for (const auto& [name, file] : table) {
        EXPECT_TRUE(known.count(name))
            << "SoundInfo names " << name << ", which the game never asks for";
    }
}

struct Decoded {
    double seconds = 0;
    double peak = 0;  // of full scale
    double rmsDb = -INFINITY;
    // First and last frame, per channel, of full scale.
    std::vector<double> first, last;
};

class SoundFile : public testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_OGG);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        s_table = loadSoundTable();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // Decodes the file as the game's mixer would, in the opened device format (S16, stereo).
    static bool decode(const std::string& path, Decoded& out) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            return false;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t count = chunk->alen / sizeof(int16_t);
        const size_t frames = count / channels;
        out.seconds = double(frames) / frequency;
        double sumSquares = 0;
        for (size_t i = 0; i < count; ++i) {
            const double s = samples[i] / 32768.0;
            out.peak = std::max(out.peak, std::abs(s));
            sumSquares += s * s;
        }
        if (sumSquares > 0) {
            out.rmsDb = 10 * std::log10(sumSquares / count);
        }
        for (int c = 0; frames > 0 && c < channels; ++c) {
            out.first.push_back(samples[c] / 32768.0);
            out.last.push_back(samples[(frames - 1) * channels + c] / 32768.0);
        }
        Mix_FreeChunk(chunk);
        return true;
    }

    static std::map<std::string, std::string> s_table;
};

std::map<std::string, std::string> SoundFile::s_table;

TEST_P(SoundFile, DecodesAudiblyAndFitsItsUse) {
    const std::string& name = GetParam();
    auto it = s_table.find(name);
    ASSERT_TRUE(it != s_table.end()) << name << " is not in the sound table";
    useGameSearchPaths();  // other asset checks in this executable may have changed them
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(it->second);
    ASSERT_FALSE(path.empty()) << it->second << " (" << name << ") is not found";
    EXPECT_EQ(std::filesystem::weakly_canonical(path).parent_path(),
              std::filesystem::weakly_canonical(kResources + "/Music"))
        << path << " lies outside Resources/Music";

    Decoded sound;
    ASSERT_TRUE(decode(path, sound)) << path << ": " << Mix_GetError();
    // Levels are matched across the set: nothing near silence, nothing far louder than the rest.
    EXPECT_GT(sound.peak, 0.1) << path << " is nearly silent";
    EXPECT_GT(sound.rmsDb, -28.0) << path;
    EXPECT_LT(sound.rmsDb, -10.0) << path;
    if (isMusic(name)) {
        EXPECT_GE(sound.seconds, 30.0) << path;
        // A looping track must end where it starts (near zero), or every loop clicks.
        for (size_t c = 0; c < sound.first.size(); ++c) {
            EXPECT_LT(std::abs(sound.last[c] - sound.first[c]), 0.02) << path << " channel " << c;
        }
    } else {
        EXPECT_LT(sound.seconds, 2.0) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Vocabulary, SoundFile, testing::ValuesIn(vocabulary()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

struct FontCase {
    const char* file;
    const char* licence;
    const char* family;
};

TEST(Fonts, LoadWithFreeTypeAndShipTheirLicence) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const FontCase& font :
         {FontCase{"Marker Felt.ttf", "LICENSE-ComicNeue.txt", "Comic Neue"},
          FontCase{"LiberationSans-Bold.ttf", "LICENSE-LiberationSans.txt", "Liberation Sans"}}) {
        const std::string path = kResources + "/fonts/" + font.file;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
        EXPECT_STREQ(face->family_name, font.family) << path;
        EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD) << path << " is not the bold face";
        for (char c : std::string("Aa09!?")) {
            EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), 0u) << path << " " << c;
        }
        FT_Done_Face(face);
        const std::string licence = kResources + "/fonts/" + font.licence;
        ASSERT_TRUE(std::filesystem::is_regular_file(licence)) << licence << " is missing";
        EXPECT_GT(std::filesystem::file_size(licence), 200u) << licence;
    }
    FT_Done_FreeType(library);
}

}  // namespace
