#include <gtest/gtest.h>

#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Layers/GameLayer.h"
#include "Classes/Layers/GameScene.h"
#include "Classes/Layers/ShowLayer.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "DressFixture.h"
#include "engine/base/Log.h"

namespace {

using dresstest::DressTest;

// Seeded taps anywhere on the dress-up screen and its choosers, with the back key now and then
// and frames in between; the grooming and show screens, when reached, come straight back to
// dress-up with the same model. Nothing may crash (under the sanitizers) or log an error, and the
// model stays dressed and shown on whichever screen runs.
TEST_F(DressTest, SeededTapsAndKeysLogNoError) {
    DesktopServices::getInstance()->setToastsEnabled(false);
    // A gate passed by chance only logs the page.
    DesktopServices::getInstance()->setHeadless(true);
    enter(2);
    engine::ScopedLogCapture log;
    engine::Random taps;
    taps.setSeed(2026);
    for (int i = 0; i < 400; ++i) {
        const uint32_t pick = taps.nextUInt32() % 100;
        // Not during a fade: the next screen's overlay would take the key and leave for home.
        const bool onDressUp = runningLayer<DrssUpLayer>() || runningLayer<ChooseLayer>();
        if (pick < 3 && onDressUp) {
            KeypadDispatchCenter::getInstance()->keyBackClicked();
        } else {
            const float x = taps.nextFloat() * 768;
            const float y = taps.nextFloat() * 1024;
            s_platform->tap(x, y);
        }
        s_platform->step(1 + int(taps.nextUInt32() % 20));
        if (ShowLayer* show = runningLayer<ShowLayer>()) {
            ASSERT_EQ(show->getPeople(), m_people);
            enterDressUp(m_people);
        }
        if (GameScene* groom = runningLayer<GameScene>()) {
            ASSERT_EQ(groom->getGameLayer()->getPeople(), m_people);
            enterDressUp(m_people);
        }
        ASSERT_NE(m_people->getParent(), nullptr) << "tap " << i;
    }
    s_platform->advance(2);
    EXPECT_GT(log.count("level=ChooseScene"), 0) << "the taps never opened a chooser";
    for (const engine::ScopedLogCapture::Line& line : log.lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.tag << ": " << line.message;
    }
    DesktopServices::getInstance()->setToastsEnabled(true);
    DesktopServices::getInstance()->setHeadless(false);
}

}  // namespace
