#pragma once

#include <string>
#include <vector>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/KwVisibleRect.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/shell/ShellFixture.h"
#include "scenario/SoundLog.h"
#include "scenario/Stage.h"
#include "scenario/game/GameSounds.h"

namespace frametest {

// The screens in-process on a 768 x 1024 headless frame with the game's sound table, music and
// effects on, so every sound shows in the recorder.
class FrameTest : public shelltest::GLSceneTest {
protected:
    void SetUp() override {
        GLSceneTest::SetUp();
        KwVisibleRect::setupVisibleRect(engine::Size(768, 1024), engine::Size(768, 1024));
        ASSERT_TRUE(scenario::useGameSoundTable());
        audio()->setBackgroundMusicEnabled(true);
        audio()->setEffectEnabled(true);
    }
    void TearDown() override {
        audio()->setBackgroundMusicEnabled(false);
        audio()->setEffectEnabled(false);
        GLSceneTest::TearDown();
    }
    static cpp_cgame::AudioEngine* audio() { return cpp_cgame::AudioEngine::sharedEngine(); }

    // Runs the scene as the only one and lets it enter.
    // The previous scene is gone before the next is built, as in play.
    template <typename MakeScene>
    static void run(MakeScene makeScene) {
        scenario::runAlone(*s_platform, makeScene);
    }
    // Long enough for a 1.0 s fade to end.
    static void finishFade() { s_platform->step(70); }

    template <typename T>
    static T* runningLayer() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren().at(0));
    }

    static bool shows(engine::MenuItemSprite* item, const char* image) {
        auto* shown = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        return shown && shown->getTexture() == engine::TextureCache::getInstance().addImage(image);
    }

    // The effects heard, leaving out the background tracks that scenes start.
    std::vector<std::string> sounds() const { return scenario::effectsStarted(*m_audio); }
};

}  // namespace frametest
