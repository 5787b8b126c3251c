#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/Image.h"
#include "game/shell/GameRun.h"

namespace {

using shelltest::countContaining;
using shelltest::GameRun;

// The demo's script (768 x 1024) with every point scaled by `scale` and moved `dx` pixels to
// the right, on a surface of width x height. 75/64 is exact in binary, so both copies of a
// point are the same number in the frame.
std::string transformedTour(double scale, double dx, int width, int height) {
    std::ifstream in(std::string(MOSSGROVE_SOURCE_DIR) + "/demo/tour.script");
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "size") {
            out << "size " << width << " " << height << "\n";
            continue;
        }
        const bool point =
            command == "tap" || command == "down" || command == "move" || command == "up";
        if (!point && command != "drag") {
            out << line << "\n";
            continue;
        }
        out << command;
        double x = 0, y = 0;
        for (int i = 0; i < (point ? 1 : 2); ++i) {
            words >> x >> y;
            out << " " << x * scale + dx << " " << y * scale;
        }
        double seconds = 0;
        if (!point && words >> seconds) {
            out << " " << seconds;
        }
        out << "\n";
    }
    return out.str();
}

std::string writeScript(const std::string& name, const std::string& text) {
    const std::string path = shelltest::freshDirectory(name) + "/tour.script";
    std::ofstream(path) << text;
    return path;
}

// A square surface shows the whole portrait frame between bars: the demo played there with its
// points moved into the frame goes exactly as on a 900 x 1200 phone (the top-pinned music,
// policy, back and next buttons answer: every screen is reached), and every shot holds that
// phone's shot, pixel for pixel (within the blender's rounding: the frame is drawn 150 pixels
// in), with black bars beside it.
TEST(WideSurface, TheDemoOnASquareSurfaceIsThePortraitDemoBetweenBars) {
    constexpr double kScale = 75.0 / 64.0;  // 768 x 1024 -> 900 x 1200
    const GameRun portrait =
        GameRun::run(writeScript("wide_portrait_script", transformedTour(kScale, 0, 900, 1200)),
                     "wide_portrait", shelltest::freshDirectory("wide_portrait_data"));
    const GameRun square =
        GameRun::run(writeScript("wide_square_script", transformedTour(kScale, 150, 1200, 1200)),
                     "wide_square", shelltest::freshDirectory("wide_square_data"));
    ASSERT_EQ(portrait.exitCode, 0);
    ASSERT_EQ(square.exitCode, 0);
    EXPECT_EQ(countContaining(square.log, "E/"), 0);
    EXPECT_EQ(countContaining(square.log, "level=DressUpScene"), 2) << "dress-up not reached";
    EXPECT_EQ(square.audio, portrait.audio);

    const char* const shots[] = {
        "01-home.png",    "02-music-off.png",   "06-parental-gate.png", "09-grooming-page-2.png",
        "15-dressed.png", "17-photo-taken.png", "19-home-at-last.png"};
    for (const char* name : shots) {
        SCOPED_TRACE(name);
        const engine::RefPtr<engine::Image> phone = portrait.shot(name);
        const engine::RefPtr<engine::Image> wide = square.shot(name);
        ASSERT_EQ(phone->getWidth(), 900);
        ASSERT_EQ(phone->getHeight(), 1200);
        ASSERT_EQ(wide->getWidth(), 1200);
        ASSERT_EQ(wide->getHeight(), 1200);
        int framePixelsDiffering = 0;
        int barPixelsNotBlack = 0;
        for (int y = 0; y < 1200; ++y) {
            const uint8_t* wideRow = wide->getData() + static_cast<size_t>(y) * 1200 * 4;
            const uint8_t* phoneRow = phone->getData() + static_cast<size_t>(y) * 900 * 4;
            for (int x = 0; x < 1200; ++x) {
                const uint8_t* p = wideRow + x * 4;
                if (x >= 150 && x < 1050) {
                    const uint8_t* q = phoneRow + (x - 150) * 4;
                    bool differs = false;
                    for (int c = 0; c < 4; ++c) {
                        differs = differs || std::abs(p[c] - q[c]) > 1;
                    }
                    framePixelsDiffering += differs;
                } else {
                    barPixelsNotBlack += p[0] != 0 || p[1] != 0 || p[2] != 0 || p[3] != 255;
                }
            }
        }
        EXPECT_EQ(framePixelsDiffering, 0);
        EXPECT_EQ(barPixelsNotBlack, 0);
    }
}

}  // namespace
