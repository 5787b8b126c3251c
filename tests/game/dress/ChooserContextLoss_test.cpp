#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DressFixture.h"
#include "engine/director/GLView.h"
#include "engine/io/Image.h"
#include "engine/scene/Menu.h"

namespace {

struct FrameSize {
    const char* name;
    int width;
    int height;
};

void PrintTo(const FrameSize& frame, std::ostream* out) {
    *out << frame.width << "x" << frame.height;
}

// The dress-up screen on a frame of the parameter's size, fitted as the game fits it.
class ChooserContextLossTest : public dresstest::DressTest,
                               public ::testing::WithParamInterface<FrameSize> {
protected:
    void SetUp() override {
        DressTest::SetUp();
        const FrameSize& frame = GetParam();
        makePlatform(frame.width, frame.height);
        ASSERT_NE(s_platform, nullptr);
        KwVisibleRect::setupVisibleRect(engine::Size(frame.width, frame.height),
                                        engine::Size(768, 1024));
        const engine::Size& real = KwVisibleRect::getRealDesignSize();
        engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(real.width,
                                                                                  real.height);
    }
};

// Guards the chooser's snapshot across a context loss: only the sprite of the capture's canvas
// was kept, so nothing restored its texture and the chooser came back over an unrelated
// picture. The screen after the loss must be the screen before it.
TEST_P(ChooserContextLossTest, SnapshotSurvivesALostContext) {
    enter();
    m_people->showHair(4);
    m_people->showClothes(3);
    s_platform->step(1);
    m_layer->doAction(m_layer->getTypeMenu()->getChildByTag(1));
    s_platform->step(1);
    ASSERT_NE(runningLayer<ChooseLayer>(), nullptr);
    s_platform->requestDraw();
    engine::RefPtr<engine::Image> before(s_platform->readScreen());

    ASSERT_TRUE(s_platform->simulateContextLoss());
    s_platform->requestDraw();
    s_platform->step(1);
    engine::RefPtr<engine::Image> after(s_platform->readScreen());

    ASSERT_EQ(after->getDataLength(), before->getDataLength());
    const uint8_t* a = before->getData();
    const uint8_t* b = after->getData();
    size_t changed = 0;
    for (size_t i = 0; i < before->getDataLength(); i += 4) {
        for (size_t k = 0; k < 3; ++k) {
            if (std::abs(int(a[i + k]) - int(b[i + k])) > 2) {
                ++changed;
                break;
            }
        }
    }
    EXPECT_EQ(changed, 0u) << "pixels changed by the context loss";
}

INSTANTIATE_TEST_SUITE_P(Frames, ChooserContextLossTest,
                         ::testing::Values(FrameSize{"tablet", 768, 1024},
                                           FrameSize{"phone", 1080, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
