#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/Base/Common.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Layers/GameScene.h"
#include "Classes/Layers/MenuLayer.h"
#include "Classes/Layers/SelectLayer.h"
#include "FrameFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Menu.h"

namespace {

using frametest::FrameTest;

class SelectLayerTest : public FrameTest {
protected:
    SelectLayer* enter() {
        run(&SelectLayer::scene);
        m_audio->clear();
        return runningLayer<SelectLayer>();
    }
    static engine::MenuItemSprite* item(engine::Menu* menu, int tag) {
        return dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag));
    }
};

struct ModelCase {
    int tag;
    int model;
    float x, y;  // the portrait's centre in frame pixels
};

const ModelCase kModels[] = {
    {SelectLayer::kTagWhite, 1, 469, 290},
    {SelectLayer::kTagYellow, 2, 210, 607},
    {SelectLayer::kTagBlack, 3, 534, 754},
};

// A tapped portrait stores its model, keeps its pressed look, plays one hum and leads to a new
// grooming scene. Taps that follow in the same frame, before the fade starts, on another
// portrait or the back button are ignored: one way out only.
TEST_F(SelectLayerTest, APortraitChoosesItsModelOnce) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.model);
        Common::shareCommon()->selectedModel = 0;
        SelectLayer* layer = enter();
        ASSERT_NE(layer, nullptr);

        const ModelCase& other = kModels[c.model % 3];
        s_platform->tap(c.x, c.y);
        s_platform->tap(other.x, other.y);
        s_platform->tap(63, 48);   // back
        s_platform->tap(63, 146);  // music

        EXPECT_EQ(Common::shareCommon()->selectedModel, c.model);
        EXPECT_TRUE(item(layer->getModelMenu(), c.tag)->isSelected());
        EXPECT_FALSE(item(layer->getModelMenu(), other.tag)->isSelected());
        EXPECT_FALSE(layer->getModelMenu()->isTouchEnabled());
        EXPECT_FALSE(layer->getTopMenu()->isTouchEnabled());
        ASSERT_EQ(sounds().size(), 1u) << testing::PrintToString(sounds());
        EXPECT_EQ(sounds()[0].rfind("playEffect Music/hum_", 0), 0u) << sounds()[0];
        EXPECT_TRUE(audio()->musicEnabled);

        finishFade();
        GameScene* game = runningLayer<GameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(GameScene::shareGameScene(), game);
    }
}

// Every hum from Hum1Music to Hum10Music can be the one, and no other name is asked for.
TEST_F(SelectLayerTest, TheHumIsOneOfTen) {
    engine::ScopedLogCapture log;
    engine::Random::shared().setSeed(2022);
    std::set<std::string> heard;
    for (int i = 0; i < 100; ++i) {
        SelectLayer* layer = enter();
        layer->doAction(item(layer->getModelMenu(), SelectLayer::kTagYellow));
        ASSERT_EQ(sounds().size(), 1u) << testing::PrintToString(sounds());
        heard.insert(sounds()[0]);
    }
    std::set<std::string> all;
    for (int n = 1; n <= 10; ++n) {
        all.insert("playEffect Music/hum_" + std::to_string(n) + ".ogg");
    }
    EXPECT_EQ(heard, all);
    EXPECT_EQ(log.count("level=Select=2"), 100);
    EXPECT_EQ(log.count("Assert failed"), 0);
}

// Back, by button or key, plays its sound once and fades to the home menu; a second back key
// while the screen fades out does not ask for the home menu again.
TEST_F(SelectLayerTest, BackButtonAndKeyReturnHomeOnce) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key" : "button");
        SelectLayer* layer = enter();
        const size_t keys = KeypadDispatchCenter::getInstance()->getDelegateCount();
        if (byKey) {
            KeypadDispatchCenter::getInstance()->keyBackClicked();
        } else {
            s_platform->tap(63, 48);
        }
        layer->onBackKey();
        EXPECT_EQ(sounds(), (std::vector<std::string>{"playEffect Music/previous_button.ogg"}))
            << (sounds().empty() ? "" : sounds().back());
        EXPECT_FALSE(layer->getModelMenu()->isTouchEnabled());
        finishFade();
        EXPECT_NE(runningLayer<MenuLayer>(), nullptr);
        // The home menu took the selection's place at the back-key dispatcher.
        EXPECT_EQ(KeypadDispatchCenter::getInstance()->getDelegateCount(), keys);
        m_audio->clear();
    }
}

// The music button shows the setting on arrival and switches music and effects together; the
// screen never starts a track, whatever the setting.
TEST_F(SelectLayerTest, MusicButtonFollowsTheSettingAndStartsNoTrack) {
    audio()->setBackgroundMusicEnabled(false);
    audio()->setEffectEnabled(false);
    SelectLayer* layer = enter();
    engine::MenuItemSprite* music = item(layer->getTopMenu(), SelectLayer::kTagMusic);
    EXPECT_TRUE(shows(music, "music_2.png"));

    s_platform->tap(63, 146);
    EXPECT_TRUE(audio()->musicEnabled);
    EXPECT_TRUE(audio()->effectEnabled);
    EXPECT_TRUE(shows(music, "music_1.png"));
    s_platform->tap(63, 146);
    EXPECT_FALSE(audio()->musicEnabled);
    EXPECT_FALSE(audio()->effectEnabled);
    EXPECT_TRUE(shows(music, "music_2.png"));
    for (const std::string& line : sounds()) {
        EXPECT_EQ(line.find("playBackgroundMusic"), std::string::npos) << line;
    }
    // The click of switching off is heard, the one of switching on is not.
    EXPECT_EQ(shelltest::countLines(sounds(), "playEffect Music/button.ogg"), 1);
    EXPECT_TRUE(layer->getTopMenu()->isTouchEnabled());
}

}  // namespace
