#include <gtest/gtest.h>

#include "Classes/Base/Common.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/COM/People.h"
#include "Classes/Layers/DrssUpLayer.h"
#include "Classes/Layers/GameLayer.h"
#include "Classes/Layers/GameScene.h"
#include "Classes/Layers/GameUILayer.h"
#include "Classes/Layers/MenuLayer.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "FrameFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "support/AssertionRecorder.h"

namespace {

using frametest::FrameTest;

// Frame pixels of the overlay's buttons on a 768 x 1024 frame.
constexpr float kBackX = 62, kBackY = 48;
constexpr float kNextX = 706, kNextY = 48;
constexpr float kMoreX = 62, kMoreY = 163;

class GameUILayerTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Common::shareCommon()->selectedModel = 2;
    }
    GameLayer* enterOnPage(int page) {
        run([] { return GameScene::scene(); });
        GameLayer* game = GameScene::shareGameScene()->getGameLayer();
        for (int p = 1; p < page; ++p) {
            game->addGameLayerPage();
        }
        s_platform->step(20);  // the tray's slide
        m_audio->clear();
        return game;
    }
};

enum class Press { Back, BackKey, Next };

struct PageCase {
    Press press;
    int page;
    int pageAfter;
    const char* sound;
    bool home;     // the scene fades to the home menu
    bool dressUp;  // the scene fades to dress-up
};

const PageCase kPages[] = {
    {Press::Back, 1, 1, "previous_button", true, false},
    {Press::BackKey, 1, 1, "previous_button", true, false},
    {Press::Back, 2, 1, "previous_button", false, false},
    {Press::BackKey, 3, 2, "previous_button", false, false},
    {Press::Back, 4, 3, "previous_button", false, false},
    {Press::BackKey, 4, 3, "previous_button", false, false},
    {Press::Next, 1, 2, "next_button", false, false},
    {Press::Next, 3, 4, "next_button", false, false},
    {Press::Next, 4, 4, "next_button", false, true},
};

// Back and next turn the tray until its ends: back on page 1 leaves for the home menu (and
// switches the overlay off for the fade), next on page 4 leads to dress-up (and leaves the
// overlay on).
TEST_F(GameUILayerTest, BackAndNextTurnPagesUntilTheEnds) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(testing::Message() << "press " << int(c.press) << " on page " << c.page);
        GameLayer* game = enterOnPage(c.page);
        GameUILayer* overlay = GameScene::shareGameScene()->getUILayer();
        engine::ScopedLogCapture log;
        switch (c.press) {
            case Press::Back:
                s_platform->tap(kBackX, kBackY);
                break;
            case Press::BackKey:
                KeypadDispatchCenter::getInstance()->keyBackClicked();
                break;
            case Press::Next:
                s_platform->tap(kNextX, kNextY);
                break;
        }
        EXPECT_EQ(game->page, c.pageAfter);
        ASSERT_EQ(sounds().size(), 1u);
        EXPECT_NE(sounds()[0].find(c.sound), std::string::npos) << sounds()[0];
        EXPECT_EQ(overlay->getMenu()->isTouchEnabled(), !c.home);

        if (c.home) {
            // Before the fade starts, the switched-off overlay takes no tap.
            s_platform->tap(kNextX, kNextY);
            EXPECT_EQ(sounds().size(), 1u);
            EXPECT_EQ(game->page, 1);
        }
        finishFade();
        EXPECT_EQ(runningLayer<MenuLayer>() != nullptr, c.home);
        EXPECT_EQ(runningLayer<DrssUpLayer>() != nullptr, c.dressUp);
        EXPECT_EQ(log.count("Assert failed"), 0);
    }
}

// More games reaches the platform on every page and leaves page and scene as they are.
TEST_F(GameUILayerTest, MoreGamesLeavesPageAndScene) {
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        GameLayer* game = enterOnPage(page);
        s_platform->tap(kMoreX, kMoreY);
        EXPECT_EQ(sounds(), (std::vector<std::string>{"playEffect Music/button.ogg"}));
        EXPECT_EQ(game->page, page);
        EXPECT_TRUE(DesktopServices::getInstance()->isGateOpen()) << "no more-games page asked for";
        s_platform->step(70);
        EXPECT_EQ(runningLayer<GameScene>(), GameScene::shareGameScene());
    }
}

// The overlay takes the back key exactly while its scene runs.
TEST_F(GameUILayerTest, OverlayHoldsTheBackKeyWhileOnScreen) {
    KeypadDispatchCenter* keys = KeypadDispatchCenter::getInstance();
    const size_t before = keys->getDelegateCount();
    enterOnPage(1);
    EXPECT_EQ(keys->getDelegateCount(), before + 1);
    engine::Director::getInstance()->reset();
    EXPECT_EQ(keys->getDelegateCount(), before);
}

// A second grooming scene built while the first still lives (as when it fades out) becomes the
// current one; the first one's end must not take the reference from it.
TEST_F(GameUILayerTest, AnOlderSceneDyingKeepsTheNewerCurrent) {
    testsupport::AssertionRecorder assertions;
    engine::RefPtr<GameScene> older(GameScene::create());
    ASSERT_NE(older.get(), nullptr);
    EXPECT_TRUE(assertions.messages().empty());
    engine::RefPtr<GameScene> newer(GameScene::create());
    ASSERT_NE(newer.get(), nullptr);
    EXPECT_EQ(assertions.messages(),
              std::vector<std::string>{"another _instanceLayer is already in use!"});
    EXPECT_EQ(GameScene::shareGameScene(), newer.get());
    older = nullptr;
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(GameScene::shareGameScene(), newer.get());
    newer = nullptr;
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(GameScene::shareGameScene(), nullptr);
}

// Coming back from dress-up: the scene is built around the model handed in.
TEST_F(GameUILayerTest, SceneAroundAModelKeepsThatModel) {
    run([] { return GameScene::scene(); });
    engine::RefPtr<People> people(GameScene::shareGameScene()->getGameLayer()->getPeople());
    ASSERT_NE(people.get(), nullptr);
    // The grooming scene is replaced by one of its own kind here, so the new one is built while
    // the old one still runs: the one-scene assertion is expected.
    testsupport::AssertionRecorder assertions;
    engine::Director::getInstance()->replaceScene(GameScene::scene(people.get()));
    EXPECT_EQ(assertions.messages(),
              std::vector<std::string>{"another _instanceLayer is already in use!"});
    s_platform->step(2);
    GameScene* current = runningLayer<GameScene>();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getGameLayer()->getPeople(), people.get());
    EXPECT_EQ(people->getParent(), current->getGameLayer());
}

}  // namespace
