#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/COM/People.h"
#include "Classes/Layers/ChooseLayer.h"
#include "Classes/Layers/DrssUpLayer.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/shell/ShellFixture.h"
#include "scenario/Pixels.h"
#include "scenario/SoundLog.h"
#include "scenario/Stage.h"
#include "scenario/game/GameSounds.h"
#include "scenario/game/Model.h"

namespace dresstest {

// Frame pixels (768 x 1024 frame, origin top-left) of a design point.
inline engine::Vec2 frame(engine::Vec2 design) {
    return {design.x, 1024 - design.y};
}

// Design points of the screen's buttons.
inline engine::Vec2 typeButton(int type) {
    return {128.0f * type, 160};
}
inline const engine::Vec2 kBack{62, 976};
inline const engine::Vec2 kNext{706, 976};
inline const engine::Vec2 kMoreGames{62, 861};
inline const engine::Vec2 kClose{707, 956};

// The dress-up screen on a 768 x 1024 headless frame with the game's sound table and effects
// on, entered around a loaded model that a stand-in grooming layer held.
class DressTest : public shelltest::GLSceneTest {
protected:
    void SetUp() override {
        GLSceneTest::SetUp();
        KwVisibleRect::setupVisibleRect(engine::Size(768, 1024), engine::Size(768, 1024));
        ASSERT_TRUE(scenario::useGameSoundTable());
        audio()->setEffectEnabled(true);
        engine::Random::shared().setSeed(11);
    }
    void TearDown() override {
        audio()->setEffectEnabled(false);
        GLSceneTest::TearDown();
    }
    static cpp_cgame::AudioEngine* audio() { return cpp_cgame::AudioEngine::sharedEngine(); }

    template <typename T>
    static T* runningLayer() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<T*>(scene->getChildren().at(0));
    }

    // The effects heard, as "playEffect <file>".
    std::vector<std::string> sounds() const { return scenario::effectsStarted(*m_audio); }
    std::string effect(const std::string& soundName) const {
        return scenario::effectLine(soundName);
    }

    void enter(int model = 1) {
        scenario::runAlone(*s_platform, [&] {
            engine::Scene* scene = engine::Scene::create();
            m_groom = engine::Layer::create();
            scene->addChild(m_groom.get());
            m_people = scenario::placeModel(m_groom.get(), model, {300, 40}, 5);
            return scene;
        });
        enterDressUp(m_people);
    }
    // Replaces the running scene with the dress-up screen around the model.
    void enterDressUp(People* people) {
        engine::Scene* scene = engine::Scene::create();
        m_layer = DrssUpLayer::createDrssUpLayer(people);
        scene->addChild(m_layer);
        engine::Director::getInstance()->replaceScene(scene);
        s_platform->step(1);
        m_audio->clear();
    }

    void tap(engine::Vec2 design) {
        const engine::Vec2 p = frame(design);
        s_platform->tap(p.x, p.y);
    }
    // Taps a type button and lets the chooser's scene come in.
    ChooseLayer* openChooser(int type) {
        tap(typeButton(type));
        s_platform->step(1);
        return runningLayer<ChooseLayer>();
    }

    // The sound names heard as effects, in order, by the game's sound table; files that no
    // name in the list maps to show as "?<file>".
    std::vector<std::string> heard(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const std::string& line : sounds()) {
            std::string name = "?" + line;
            for (const std::string& candidate : names) {
                if (!audio()->fileForSoundName(candidate).empty() &&
                    line == scenario::effectLine(candidate)) {
                    name = candidate;
                    break;
                }
            }
            out.push_back(name);
        }
        return out;
    }

    // Writes a screenshot into the folder named by MOSSGROVE_SCREENS_DIR, when set.
    static void keepScreenshot(const char* name) {
        if (const char* dir = std::getenv("MOSSGROVE_SCREENS_DIR")) {
            s_platform->saveScreenshot(std::string(dir) + "/" + name);
        }
    }

    // Kept so a test can look at it after its scene has gone.
    engine::RefPtr<engine::Layer> m_groom;
    People* m_people = nullptr;
    DrssUpLayer* m_layer = nullptr;
};

// Rounding lands either side of .5 on llvmpipe.
inline bool sameColour(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 1) {
    return scenario::colorNear(a, b, tolerance);
}

inline std::vector<std::string> selectFilters() {
    return scenario::numberedNames("SelectFilter", 10);
}

inline const std::vector<std::string> kVoices = {"GreatMusic", "GoodMusic", "ExcellentMusic",
                                                 "CoolMusic",  "NiceMusic", "NoThisOneMusic",
                                                 "NoMusic",    "OhMusic"};

}  // namespace dresstest
