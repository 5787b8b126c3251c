/*
 * Enters the menu scene once with music on and once with it off, and compares what the entry
 * leaves in the audio recorder, the shared flag, the key dispatcher and the music button. Each
 * round prepares the state of coming from another screen, empties the recorder, steps the scene,
 * then resets the director to see the back key given up. The audio engine, Common and the
 * dispatcher outlive a round, so the starting state is set anew each time.
 */
#include <gtest/gtest.h>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/Depends/AppConfiger-x/AppConfiger.h"
#include "Classes/Layers/MenuLayer.h"
#include "ShellFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Coming back to the home menu from a screen that played its own track (menuMusicPlaying
// cleared): the menu stops that track and starts its own, but only while music is on, and
// the music button shows the setting. The back key is taken while the menu is on screen.
class MenuLayerEntryTest : public shelltest::GLSceneTest {
protected:
    // The base goes first, as it puts the recorder and the game's files in place. The assertion
    // guards the dereference after it, and a fatal failure here also skips the test body.
    void SetUp() override {
        GLSceneTest::SetUp();
        KwVisibleRect::setupVisibleRect(engine::Size(768, 1024), engine::Size(768, 1024));
        cpp_cgame::AppConfiger configer;
        configer.setConfigDataSource("DoreriVEDConfig.plist");
        ASSERT_NE(configer.getSoundInfo(), nullptr);
        audio()->setSoundInfo(*configer.getSoundInfo());
    }
    void TearDown() override {
        audio()->setBackgroundMusicEnabled(false);
        audio()->setEffectEnabled(false);
        GLSceneTest::TearDown();
    }
    static cpp_cgame::AudioEngine* audio() { return cpp_cgame::AudioEngine::sharedEngine(); }
};

TEST_F(MenuLayerEntryTest, ReturnSwapsTheGroomingTrackOnlyWhileMusicIsOn) {
    struct Case {
        bool musicOn;
        std::vector<std::string> audioAtEntry;
        const char* buttonImage;
    };
    const Case cases[] = {
        {true,
         {"stopBackgroundMusic keep", "playBackgroundMusic Music/menu_bgm.ogg loop"},
         "music_1.png"},
        {false, {"stopBackgroundMusic keep"}, "music_2.png"},
    };
    KeypadDispatchCenter* keys = KeypadDispatchCenter::getInstance();
    for (const Case& c : cases) {
        engine::Director::getInstance()->reset();
        // The track is started with music on in both rounds and the round's own setting follows,
        // so both begin alike.
        audio()->setBackgroundMusicEnabled(true);
        audio()->playBackgroundMusic("BGMMusic", true);  // the grooming scene's track
        audio()->setBackgroundMusicEnabled(c.musicOn);
        audio()->setEffectEnabled(c.musicOn);
        Common::shareCommon()->menuMusicPlaying = false;
        const size_t keysBefore = keys->getDelegateCount();
        // Drops the lines of the preparation: the whole log is compared below, and one extra line
        // would fail it.
        m_audio->clear();

        engine::Scene* scene = MenuLayer::scene();
        engine::Director::getInstance()->runWithScene(scene);
        s_platform->step(1);

        EXPECT_EQ(m_audio->lines(), c.audioAtEntry) << "music " << c.musicOn;
        EXPECT_TRUE(Common::shareCommon()->menuMusicPlaying);
        EXPECT_EQ(keys->getDelegateCount(), keysBefore + 1);
        auto* layer = dynamic_cast<MenuLayer*>(scene->getChildren().at(0));
        ASSERT_NE(layer, nullptr);
        auto* music = dynamic_cast<engine::MenuItemSprite*>(
            layer->getMainMenu()->getChildByTag(MenuLayer::kTagMusic));
        ASSERT_NE(music, nullptr);
        auto* shown = dynamic_cast<engine::Sprite*>(music->getNormalImage());
        ASSERT_NE(shown, nullptr);
        // Comparing pointers relies on the cache handing out one texture per image name.
        EXPECT_EQ(shown->getTexture(), engine::TextureCache::getInstance().addImage(c.buttonImage))
            << "music " << c.musicOn;

        engine::Director::getInstance()->reset();  // the menu leaves the scene
        // A delegate left registered has to be caught here, because the next round takes a new
        // keysBefore and would not notice it.
        EXPECT_EQ(keys->getDelegateCount(), keysBefore);
    }
}

}  // namespace
