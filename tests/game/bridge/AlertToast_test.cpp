/*
 * Sends one alert through the shared bridge call and follows it down to the pixels of a headless
 * frame. The text is looked for in three places: a row of pixels read back after one step, the
 * listener set on DesktopServices, and the captured log. Time is then moved past the toast's
 * duration, and the same row has to be dark again.
 */
#include "Classes/crossplatformapi/desktop/AlertToast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "scenario/Resources.h"
#include "scenario/Stage.h"

namespace {

// Bright pixels on the row through the toast's band (a quarter of the way up the screen).
int brightPixelsOnToastRow(engine::HeadlessPlatform& platform) {
    const engine::Size frame = platform.getFrameSize();
    // Pixel rows count down from the top, so 0.75 of the height is a quarter of the way up: row
    // 384 of a 512 pixel frame.
    const int row = static_cast<int>(frame.height * 0.75f);
    int bright = 0;
    for (int x = 0; x < static_cast<int>(frame.width); ++x) {
        if (platform.readPixel(x, row).r > 200) {
            ++bright;
        }
    }
    return bright;
}

}  // namespace

TEST(AlertToast, ShowsTheTextOverTheSceneThenGoes) {
    auto platform = scenario::openStage({384, 512, 768, 1024});
    ASSERT_NE(platform, nullptr);
    engine::FileUtils::getInstance().setDefaultResourceRootPath(scenario::resourceFolder());
    engine::Director* director = engine::Director::getInstance();
    director->setClearColor(engine::Color4F{0, 0, 0, 1});
    scenario::runEmptyScene(*platform);
    // A black, empty scene gives a count of zero, so bright pixels found later come from the
    // toast.
    ASSERT_EQ(brightPixelsOnToastRow(*platform), 0);

    std::vector<std::string> heard;
    DesktopServices::getInstance()->setAlertListener(
        [&](const std::string& t) { heard.push_back(t); });
    engine::ScopedLogCapture log;
    PemInternalLibManager::getInstance()->popAlertDialog("Save Successfully!");
    platform->step();
    EXPECT_GT(brightPixelsOnToastRow(*platform), 10) << "no text on the screen";
    EXPECT_EQ(heard, std::vector<std::string>{"Save Successfully!"});
    EXPECT_TRUE(log.contains("Save Successfully!"));

    platform->advance(AlertToast::DURATION + 0.1);
    EXPECT_EQ(brightPixelsOnToastRow(*platform), 0) << "the toast stayed";

    // The listener holds a reference to the local heard, and the singleton outlives this test.
    DesktopServices::getInstance()->setAlertListener(nullptr);
    scenario::clearStage(*platform);
}
