// Asset check for the picture half of Resources/: every picture the game can ask for exists,
// decodes and has the size its layout needs; tool tips, damage marks, the spray atlas and the
// steam particle system fit the geometry the game relies on.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Base/SearchPaths.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"

namespace {

// The compiler joins the two pieces, so the build must define MOSSGROVE_SOURCE_DIR as a quoted
// literal.
const std::string kResources = MOSSGROVE_SOURCE_DIR "/Resources";
const std::string kNameList = MOSSGROVE_SOURCE_DIR "/assets/art/picture-names.txt";

// What the list demands of one picture. The check word decides how fits reads width and height: as
// the exact size, an upper bound, a lower bound or a target with a tolerance.
struct SizeRule {
    std::string check;  // exact, within, atleast, about
    int width = 0;
    int height = 0;
};

// picture-names.txt: "name check width height" per line, '#' starts a comment.
std::map<std::string, SizeRule> readNameList() {
    std::map<std::string, SizeRule> rules;
    std::ifstream in(kNameList);
    std::string line;
    while (std::getline(in, line)) {
        // Without a # find gives npos, and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string name;
        SizeRule rule;
        // A blank, commented or incomplete line fails to read and is left out; a name listed twice
        // keeps its last rule. An unreadable file gives an empty map, which
        // NameListCoversEveryNameTheGameForms refuses.
        if (fields >> name >> rule.check >> rule.width >> rule.height) {
            rules[name] = rule;
        }
    }
    return rules;
}

bool fits(const SizeRule& rule, int w, int h) {
    if (rule.check == "exact")
        return w == rule.width && h == rule.height;
    if (rule.check == "within")
        return w <= rule.width && h <= rule.height;
    if (rule.check == "atleast")
        return w >= rule.width && h >= rule.height;
    // Up to 15 percent off on each side, both ends included: a listed 100 allows 85 to 115.
    if (rule.check == "about") {
        return std::abs(w - rule.width) <= rule.width * 0.15 &&
               std::abs(h - rule.height) <= rule.height * 0.15;
    }
    // An unknown check word fits no picture, so a misspelt one in the list shows up as a failure.
    return false;
}

// Only patterns with two placeholders use b; printf ignores it otherwise.
std::string format(const char* pattern, int a, int b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The names as the game forms them, written out here from its naming rules (not from the list),
// so that a picture the list forgot, or one it spells differently, is caught.
std::vector<std::string> namesTheGameAsksFor() {
    // Fixed names come first; the loops below add those built from skin letters and numbers. A
    // picture newly used by the game has to be added here and to picture-names.txt.
    std::vector<std::string> names = {
        "bg_ipad.png",
        "select_bg_ipad.png",
        "gamelayer_bg_ipad.png",
        "select_board.png",
        "model_white.png",
        "model_yellow.png",
        "model_black.png",
        "play.png",
        "privacy_policy.png",
        "music_1.png",
        "music_2.png",
        "more_games.png",
        "back.png",
        "next.png",
        "close.png",
        "hair.png",
        "glasses.png",
        "cap.png",
        "decorate.png",
        "clothes.png",
        "black.png",
        "blue.png",
        "green.png",
        "red.png",
        "yellow.png",
        "signature.png",
        "photo.png",
        "pen.png",
        "eraser.png",
        "dialog_bg.png",
        "dialog_btn_positive.png",
        "dialog_btn_negative.png",
        "solid_brush.png",
        "warter_brush.png",
        "pen_brush_1.png",
        "pen_brush_3.png",
        "pen_1.png",
        "eraser1.png",
        "beard_m_01.png",
        "beard_m_02.png",
        "hubble_hubble.png",
        "foam.png",
        "red_spot_01.png",
        "red_spot_02.png",
        "cut_01.png",
        "cut_02.png",
        "yaogao.png",
        "shave_after.png",
        "beard_01.png",
        "beard_02.png",
        "plate.png",
    };
    // Eight names for each skin, 24 in all: for w these are w_model.png, four pictures starting
    // with w_eye, and w_mouth.png, w_pain.png and w_smile.png.
    for (const char* skin : {"w", "y", "b"}) {
        const std::string s = skin;
        names.push_back(s + "_model.png");
        for (const char* eye : {".png", "_l.png", "_r.png", "_c.png"})
            names.push_back(s + "_eye" + eye);
        for (const char* mouth : {"_mouth.png", "_pain.png", "_smile.png"})
            names.push_back(s + mouth);
    }
    struct Numbered {
        const char* pattern;
        int count;
    };
    // Each count is also the last number, as numbering starts at 1. The 0 in a pattern is fixed
    // text, so the tenth hat is hat_010.png, not hat_10.png.
    for (const Numbered& item :
         {Numbered{"hair_0%d.png", 8}, Numbered{"glasses_0%d.png", 10}, Numbered{"hat_0%d.png", 14},
          Numbered{"accessories_0%d.png", 7}, Numbered{"clothes_0%d.png", 12},
          Numbered{"icon_hair_0%d.png", 8}, Numbered{"icon_glasses_0%d.png", 10},
          Numbered{"icon_hat_0%d.png", 14}, Numbered{"icon_accessories_0%d.png", 7},
          Numbered{"icon_clothes_0%d.png", 12}, Numbered{"tool%d.png", 11},
          Numbered{"tool%d_2.png", 11}}) {
        for (int n = 1; n <= item.count; ++n)
            names.push_back(format(item.pattern, n));
    }
    // Hair style 9 is not in the counts of 8 above because it has one picture per model,
    // hair_09_1.png to hair_09_3.png, and the same for its icons.
    for (int model = 1; model <= 3; ++model) {
        names.push_back(format("hair_0%d_%d.png", 9, model));
        names.push_back(format("icon_hair_0%d_%d.png", 9, model));
    }
    // The tool%d_2.png row already gives tool8_2.png, so only tool8_3.png is left to add.
    names.push_back(format("tool%d_%d.png", 8, 3));
    return names;
}

class Images : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(kResources);
        // FileUtils is one shared instance, so the list is emptied first and then filled in the
        // order gameSearchPaths gives.
        files.setSearchPaths({});
        for (const std::string& path : gameSearchPaths()) {
            files.addSearchPath(path);
        }
    }

    // Finds the picture by the game's rules and decodes it. A missing file and a failed decode
    // both give an empty reference, so callers test it before use.
    static engine::RefPtr<engine::Image> load(const std::string& name) {
        engine::RefPtr<engine::Image> image = engine::makeRef<engine::Image>();
        const std::string path = engine::FileUtils::getInstance().fullPathForFilename(name);
        if (path.empty() || !image->initWithImageFile(path))
            return {};
        return image;
    }

    // Pixels are four bytes with alpha last: in a picture 100 wide, (2, 1) is byte (100 + 2) * 4 +
    // 3 = 411. There is no range check, so callers must keep x and y inside the picture.
    static int alphaAt(const engine::Image& image, int x, int y) {
        return image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4 + 3];
    }
};

// Compares names only and opens no picture. The next test loads every listed one, so the two
// together show that each name formed here has a picture that decodes.
TEST_F(Images, NameListCoversEveryNameTheGameForms) {
    const auto rules = readNameList();
    ASSERT_FALSE(rules.empty()) << "cannot read " << kNameList;
    for (const std::string& name : namesTheGameAsksFor()) {
        EXPECT_TRUE(rules.count(name)) << name << " is missing from picture-names.txt";
    }
}

TEST_F(Images, EveryListedPictureDecodesAtTheSizeItsLayoutNeeds) {
    for (const auto& [name, rule] : readNameList()) {
        const auto image = load(name);
        if (!image) {
            ADD_FAILURE() << name << " is missing or does not decode";
            // Goes on with the next name, so one run reports all missing pictures and the empty
            // reference is not used below.
            continue;
        }
        EXPECT_TRUE(fits(rule, image->getWidth(), image->getHeight()))
            << name << " is " << image->getWidth() << " x " << image->getHeight() << ", wanted "
            << rule.check << " " << rule.width << " x " << rule.height;
    }
}

// The game applies a held tool at a fixed offset from the picture's centre (x right, y up); if
// the drawing drifted, the tool would paint where nothing of it is shown.
TEST_F(Images, HeldToolsHaveTheirWorkingTipAtTheTipOffset) {
    struct Tip {
        const char* name;
        int dx, dy;
    };
    for (const Tip& tip :
         {Tip{"tool3_2.png", -172, 268}, Tip{"tool4_2.png", 4, 84}, Tip{"tool6_2.png", -38, 91},
          Tip{"tool7_2.png", -25, 84}, Tip{"tool8_2.png", -53, 90}, Tip{"tool8_3.png", -53, 90},
          Tip{"tool10_2.png", 0, -80}, Tip{"tool11_2.png", -43, 101}}) {
        const auto image = load(tip.name);
        ASSERT_TRUE(image) << tip.name;
        const int cx = image->getWidth() / 2 + tip.dx;
        // Image rows run downwards while dy points up, hence the minus: in a picture 200 high, a
        // dy of 84 gives row 100 - 84 = 16 and a dy of -80 gives row 180.
        const int cy = image->getHeight() / 2 - tip.dy;
        int opaque = 0;
        // The window is 21 by 21 pixels, 441 in all, which allows for small shifts of the drawing.
        // Parts beyond the picture's edge are passed over, since alphaAt would read outside the
        // data.
        for (int y = cy - 10; y <= cy + 10; ++y) {
            for (int x = cx - 10; x <= cx + 10; ++x) {
                if (x >= 0 && y >= 0 && x < image->getWidth() && y < image->getHeight() &&
                    alphaAt(*image, x, y) > 128) {
                    ++opaque;
                }
            }
        }
        // More than 40 pixels is about a tenth of the window: a thin tip is enough, a few stray
        // pixels are not.
        EXPECT_GT(opaque, 40) << tip.name << ": nothing drawn at the tip (" << cx << ", " << cy
                              << ")";
    }
}

// A red spot or cut hurts when the blade enters a rectangle that starts at the picture's centre
// and reaches up and to the right, so every mark must lie in that quarter of its picture.
TEST_F(Images, DamageMarksLieInTheQuarterThatHurts) {
    for (const char* name : {"red_spot_01.png", "red_spot_02.png", "cut_01.png", "cut_02.png"}) {
        const auto image = load(name);
        ASSERT_TRUE(image) << name;
        const int w = image->getWidth(), h = image->getHeight();
        int inside = 0, outside = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Any alpha above 0 is a mark, so even the faintest pixel in the wrong place
                // fails. In a 100 by 100 picture the allowed quarter is x 50 to 99 and y 0 to 49,
                // rows counted from the top.
                if (alphaAt(*image, x, y) == 0)
                    continue;
                (x >= w / 2 && y < h / 2 ? inside : outside)++;
            }
        }
        // Without this an entirely clear picture would pass, as it has nothing outside the quarter
        // either.
        EXPECT_GT(inside, 0) << name << " shows no mark";
        EXPECT_EQ(outside, 0) << name << " has marks outside the quarter that hurts";
    }
}

// The painters act only where the brush is opaque; a brush with a clear middle paints nothing.
TEST_F(Images, BrushesAreOpaqueInTheMiddle) {
    for (const char* name :
         {"solid_brush.png", "warter_brush.png", "pen_brush_1.png", "pen_brush_3.png"}) {
        const auto image = load(name);
        ASSERT_TRUE(image) << name;
        // Tests the single centre pixel and wants it fully opaque; an alpha of 254 already fails.
        EXPECT_EQ(alphaAt(*image, image->getWidth() / 2, image->getHeight() / 2), 255) << name;
    }
}

TEST_F(Images, SprayAtlasFramesLieInsideItsTexture) {
    const engine::ValueMap atlas =
        engine::FileUtils::getInstance().getValueMapFromFile("SparyWaterAnimation.plist");
    // Ends the test when either key is missing, since the at() calls below need both.
    ASSERT_TRUE(atlas.count("texture") && atlas.count("frames"));
    const auto texture = load(atlas.at("texture").asString());
    ASSERT_TRUE(texture) << atlas.at("texture").asString();
    const engine::ValueMap& frames = atlas.at("frames").asValueMap();
    for (int n = 1; n <= 3; ++n) {
        const std::string name = format("spray_water_%d.png", n);
        ASSERT_TRUE(frames.count(name)) << name;
        const engine::ValueMap& f = frames.at(name).asValueMap();
        const int x = f.at("x").asInt(), y = f.at("y").asInt();
        const int w = f.at("width").asInt(), h = f.at("height").asInt();
        EXPECT_GT(w, 0) << name;
        EXPECT_GT(h, 0) << name;
        // A frame may touch the edge but not cross it: in a texture 128 wide, x 96 with width 32
        // fits and x 97 does not.
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= texture->getWidth() &&
                    y + h <= texture->getHeight())
            << name << " (" << x << ", " << y << ", " << w << ", " << h << ") leaves the "
            << texture->getWidth() << " x " << texture->getHeight() << " texture";
    }
}

TEST_F(Images, SteamParticlesNameAnExistingTextureAndEveryNumber) {
    const engine::ValueMap steam =
        engine::FileUtils::getInstance().getValueMapFromFile("steam.plist");
    ASSERT_TRUE(steam.count("textureFileName"));
    EXPECT_TRUE(load(steam.at("textureFileName").asString()))
        << steam.at("textureFileName").asString();
    for (const char* key : {"duration",
                            "emissionRate",
                            "maxParticles",
                            "life",
                            "lifeVariance",
                            "angle",
                            "angleVariance",
                            "speed",
                            "speedVariance",
                            "gravityX",
                            "gravityY",
                            "sourcePositionVarianceX",
                            "sourcePositionVarianceY",
                            "startSize",
                            "startSizeVariance",
                            "endSize",
                            "endSizeVariance",
                            "startColorRed",
                            "startColorGreen",
                            "startColorBlue",
                            "startColorAlpha",
                            "endColorRed",
                            "endColorGreen",
                            "endColorBlue",
                            "endColorAlpha",
                            "blendSource",
                            "blendDestination"}) {
        // Presence is asserted first, because at() on the next line needs the key.
        ASSERT_TRUE(steam.count(key)) << key;
        const auto type = steam.at(key).getType();
        // Whole numbers and fractions both pass; a number stored as text has another type and
        // fails.
        EXPECT_TRUE(type == engine::Value::Type::Integer || type == engine::Value::Type::Float)
            << key;
    }
    // Zero is a number too and gets through the loop above, but with no particles or no emission
    // there would be no steam to see.
    EXPECT_GT(steam.at("maxParticles").asInt(), 0);
    EXPECT_GT(steam.at("emissionRate").asFloat(), 0.0f);
}

}  // namespace
