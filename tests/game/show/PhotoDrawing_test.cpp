#include <gtest/gtest.h>

#include <vector>

#include "Classes/COM/Mouth.h"
#include "Classes/COM/People.h"
#include "ShowFixture.h"
#include "engine/director/GLView.h"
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

// The show screen on a frame of the parameter's size, fitted as the game fits it.
class PhotoDrawingTest : public showtest::ShowTest,
                         public ::testing::WithParamInterface<FrameSize> {
protected:
    void SetUp() override {
        ShowTest::SetUp();
        const FrameSize& frame = GetParam();
        makePlatform(frame.width, frame.height);
        ASSERT_NE(s_platform, nullptr);
        KwVisibleRect::setupVisibleRect(engine::Size(frame.width, frame.height),
                                        engine::Size(768, 1024));
        const engine::Size& real = KwVisibleRect::getRealDesignSize();
        view()->setDesignResolutionSize(real.width, real.height);
    }
    static engine::GLView* view() { return engine::Director::getInstance()->getOpenGLView(); }

    // The frame pixel (origin top-left) that shows a world point.
    static showtest::FramePoint framePoint(const engine::Vec2& world) {
        const engine::Vec2 origin = view()->getVisibleOrigin();
        const float scale = view()->getScaleX();
        return {(world.x - origin.x) * scale,
                view()->getFrameSize().height - (world.y - origin.y) * scale};
    }
    // The photo pixel (origin top-left) of a world point of the scene drawn into it.
    static showtest::FramePoint photoPoint(const engine::Image* photo, const engine::Vec2& world) {
        return {world.x, float(photo->getHeight()) - world.y};
    }
};

// Guards the photo on a tall screen: the model was scaled for the photo and the drawing was not,
// so a line across his mouth landed elsewhere on him. Every point of the line must lie in the
// photo over the same part of the man as on screen.
TEST_P(PhotoDrawingTest, LineAcrossTheMouthStaysOnTheMouth) {
    ShowLayer* show = enterShow();
    ShowUILayer* overlay = show->getUILayer();
    ASSERT_NE(m_people->mouth, nullptr);
    const engine::Size mouthSize = m_people->mouth->getContentSize();
    ASSERT_GT(mouthSize.width, 40.0f);
    const engine::Vec2 mouth = m_people->mouth->convertToWorldSpace(
        engine::Vec2(mouthSize.width, mouthSize.height) * 0.5f);

    // Points of the line, in world points on screen and in the man's own space.
    std::vector<engine::Vec2> onScreen;
    std::vector<engine::Vec2> onMan;
    for (float dx = -mouthSize.width * 0.4f; dx <= mouthSize.width * 0.4f; dx += 8.0f) {
        onScreen.push_back(mouth + engine::Vec2(dx, 0));
        onMan.push_back(m_people->convertToNodeSpace(onScreen.back()));
    }
    // Where his parts under those points are drawn in the photo.
    std::vector<engine::Vec2> inPhoto;
    show->scalePeople(true);
    for (const engine::Vec2& q : onMan) {
        inPhoto.push_back(m_people->convertToWorldSpace(q));
    }
    show->scalePeople(false);

    DesktopServices::getInstance()->setDenyPermissions(true);
    show->setDrawType(kDarwTypePen);
    show->setDrawColor(engine::Color4B{0, 0, 255, 255});
    const showtest::FramePoint from = framePoint(onScreen.front() - engine::Vec2(12, 0));
    const showtest::FramePoint to = framePoint(onScreen.back() + engine::Vec2(12, 0));
    s_platform->touchBegan(0, from.x, from.y);
    for (int i = 1; i <= 20; ++i) {
        s_platform->touchMoved(0, from.x + (to.x - from.x) * float(i) / 20.0f, from.y);
    }
    s_platform->touchEnded(0, to.x, to.y);
    s_platform->step(1);

    // On screen the line lies across his mouth.
    for (const engine::Vec2& p : onScreen) {
        const showtest::FramePoint f = framePoint(p);
        const engine::Color4B c = s_platform->readPixel(int(f.x), int(f.y));
        ASSERT_TRUE(c.b > 200 && c.r < 60 && c.g < 60)
            << "no line on screen at " << f.x << ", " << f.y;
    }

    engine::Node* photoButton = overlay->getMainMenu()->getChildByTag(ShowUILayer::kTagPhoto);
    ASSERT_NE(photoButton, nullptr);
    const showtest::FramePoint button =
        framePoint(photoButton->getParent()->convertToWorldSpace(photoButton->getPosition()));
    tap(button);
    s_platform->step(2);  // read back two frame steps after the tap
    const engine::Image* photo = overlay->getPhoto();
    ASSERT_NE(photo, nullptr);
    for (size_t i = 0; i < inPhoto.size(); ++i) {
        const showtest::FramePoint p = photoPoint(photo, inPhoto[i]);
        const engine::Color4B c = pixel(photo, p);
        EXPECT_TRUE(c.b > 200 && c.r < 60 && c.g < 60)
            << "the line's point " << i << " is not over his mouth in the photo (" << p.x << ", "
            << p.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PhotoDrawingTest,
                         ::testing::Values(FrameSize{"tablet", 768, 1024},
                                           FrameSize{"phone", 1080, 1920}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
