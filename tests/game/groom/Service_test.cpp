#include <string>

#include "Classes/Layers/Service.h"
#include "GroomFixture.h"

using engine::Vec2;

namespace {

const Vec2 kOverBeard(376, 460);
const Vec2 kOffBeard(700, 900);

}  // namespace

// The use sound starts at the first move, comes again every 2 s whether the finger moves or
// rests, and is stopped at the release, after which nothing more plays.
TEST_F(GroomTest, UseSoundStartsAtTheFirstMoveAndRepeatsEveryTwoSecondsUntilRelease) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    Tool* flower = tool(layer, 2);
    Vec2 finger = onTool(flower);
    began(finger);
    advance(3.0);
    EXPECT_EQ(played("UseBathFlowerMusic"), 0) << "holding still before any move is silent";

    finger = finger + Vec2(0, 100);
    moved(finger);
    EXPECT_EQ(played("UseBathFlowerMusic"), 1);
    EXPECT_TRUE(layer->getService()->isRunning());
    moved(finger + Vec2(30, 0));
    EXPECT_EQ(played("UseBathFlowerMusic"), 1) << "later moves do not restart the timer";
    const struct {
        double after;
        int plays;
    } timeline[] = {{1.5, 1}, {2.5, 2}, {3.5, 2}, {4.5, 3}, {6.5, 4}};
    double now = 0;
    for (const auto& point : timeline) {
        advance(point.after - now);
        now = point.after;
        EXPECT_EQ(played("UseBathFlowerMusic"), point.plays) << "at " << now << " s";
    }
    // Each replay stops the sound before starting it again.
    const std::vector<std::string> lines = m_audio->lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("stopEffect - ", 0), 0u) << lines[lines.size() - 2];

    ended(finger);
    EXPECT_EQ(m_audio->lines().back(), stopOfLast("UseBathFlowerMusic")) << "silenced at release";
    EXPECT_FALSE(layer->getService()->isRunning());
    advance(5.0);
    EXPECT_EQ(played("UseBathFlowerMusic"), 4);
}

TEST_F(GroomTest, RazorSoundFollowsWhetherTheRazorIsOverTheBeard) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    // The first sound is chosen as the first move begins, with the razor still in the tray.
    Vec2 finger = pickAndDrag(layer, 6, {kOverBeard});
    EXPECT_EQ(played("UseRazorMusic"), 1);
    EXPECT_EQ(played("UseRazorBreadMusic"), 0);
    advance(2.1);
    EXPECT_EQ(played("UseRazorBreadMusic"), 1);
    finger = finger + (kOffBeard - layer->getReferencePoint());
    moved(finger);
    advance(2.0);
    EXPECT_EQ(played("UseRazorMusic"), 2);
    EXPECT_EQ(played("UseRazorBreadMusic"), 1);
    const std::string stopPlain = stopOfLast("UseRazorMusic");
    const std::string stopBeard = stopOfLast("UseRazorBreadMusic");
    m_audio->clear();
    ended(finger);
    EXPECT_TRUE(hasLine(stopPlain));
    EXPECT_TRUE(hasLine(stopBeard)) << "both razor sounds are stopped";
}

TEST_F(GroomTest, ServiceIgnoresASecondStartAndDoesNothingBeforeTheFirst) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    Service* service = layer->getService();
    m_audio->clear();
    service->stopService();
    EXPECT_TRUE(m_audio->lines().empty()) << "a stop before any start";

    // No selected tool yet: the start neither plays nor counts its ticks.
    service->startService(2.0f, layer);
    advance(3.2);
    EXPECT_TRUE(m_audio->lines().empty());

    Tool* towel = tool(layer, 1);
    began(onTool(towel));
    m_audio->clear();
    service->startService(0.5f, layer);
    EXPECT_FLOAT_EQ(service->getInterval(), 2.0f) << "the running timer keeps its interval";
    EXPECT_TRUE(m_audio->lines().empty());
    // The ticks before the tool was picked did not count: the first replay is two ticks on.
    advance(1.0);
    EXPECT_EQ(played("TowelMusic"), 0);
    advance(1.0);
    EXPECT_EQ(played("TowelMusic"), 1);
    ended(onTool(towel));
}

TEST_F(GroomTest, ServiceBelowOneSecondReplaysOnEveryTick) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    began(onTool(tool(layer, 1)));
    Service* service = layer->getService();
    service->startService(0.5f, layer);
    EXPECT_EQ(played("TowelMusic"), 1);
    advance(3.05);
    EXPECT_EQ(played("TowelMusic"), 4);
    service->stopService();
    advance(2.0);
    EXPECT_EQ(played("TowelMusic"), 4);
}
