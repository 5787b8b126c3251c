#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/COM/People.h"
#include "Classes/Layers/ShowLayer.h"
#include "Classes/Layers/ShowUILayer.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/base/Clock.h"
#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/io/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/shell/ShellFixture.h"
#include "scenario/Pixels.h"
#include "scenario/Stage.h"
#include "scenario/game/GameSounds.h"
#include "scenario/game/Model.h"

namespace showtest {

// Frame pixels (origin top-left) of the overlay's buttons on the 768 x 1024 frame, which is the
// design area.
struct FramePoint {
    float x;
    float y;
};
constexpr FramePoint kMusic{63, 52};
constexpr FramePoint kRed{444, 844};
constexpr FramePoint kHome{708, 844};
constexpr FramePoint kPhoto{708, 744};
constexpr FramePoint kEraser{708, 644};
constexpr FramePoint kPen{708, 544};

// The show screen on a 768 x 1024 headless frame with the real assets and sound table, music
// and effects on, photos under a fresh album root at a fixed local time, and toasts off (the
// alert is still logged).
class ShowTest : public shelltest::GLSceneTest {
protected:
    static constexpr const char* kPhotoName = "2025-01-07 09:05:03.jpg";

    void SetUp() override {
        GLSceneTest::SetUp();
        KwVisibleRect::setupVisibleRect(engine::Size(768, 1024), engine::Size(768, 1024));
        ASSERT_TRUE(scenario::useGameSoundTable());
        audio()->setBackgroundMusicEnabled(true);
        audio()->setEffectEnabled(true);
        engine::Random::shared().setSeed(11);

        m_albumRoot = shelltest::freshDirectory("show_album");
        DesktopServices* services = DesktopServices::getInstance();
        services->setAlbumRoot(m_albumRoot);
        services->setDenyPermissions(false);
        services->setToastsEnabled(false);
        std::tm when{};
        when.tm_year = 2025 - 1900;
        when.tm_mon = 0;
        when.tm_mday = 7;
        when.tm_hour = 9;
        when.tm_min = 5;
        when.tm_sec = 3;
        engine::Clock::setFixedLocalTime(&when);
    }
    void TearDown() override {
        m_dressLayer = nullptr;
        GLSceneTest::TearDown();
        engine::Clock::setFixedLocalTime(nullptr);
        DesktopServices* services = DesktopServices::getInstance();
        services->setAlbumRoot("");
        services->setDenyPermissions(false);
        services->setToastsEnabled(true);
        audio()->setBackgroundMusicEnabled(false);
        audio()->setEffectEnabled(false);
    }
    static cpp_cgame::AudioEngine* audio() { return cpp_cgame::AudioEngine::sharedEngine(); }

    // The way the dress-up screen leaves: a loaded model on a layer of a running scene, then the
    // show scene replacing it (through no fade, so that the test sees the entry at once).
    ShowLayer* enterShow(int model = 1) {
        engine::Director* director = engine::Director::getInstance();
        scenario::runAlone(*s_platform, [&] {
            engine::Scene* dressScene = engine::Scene::create();
            m_dressLayer = engine::Layer::create();
            dressScene->addChild(m_dressLayer.get());
            return dressScene;
        });
        m_people = scenario::placeModel(m_dressLayer.get(), model, {300, 200});

        ShowLayer* show = ShowLayer::createShowLayer(m_people);
        EXPECT_NE(show, nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(show);
        director->replaceScene(scene);
        s_platform->step(1);
        m_audio->clear();
        return show;
    }

    static void tap(FramePoint p) { s_platform->tap(p.x, p.y); }

    std::filesystem::path album() const { return std::filesystem::path(m_albumRoot) / "Mossgrove"; }
    std::vector<std::string> photos() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(album(), error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // How many times the sound name was started as an effect.
    int played(const std::string& soundName) const {
        return scenario::effectStarts(*m_audio, {soundName});
    }

    static engine::Color4B pixel(const engine::Image* image, FramePoint p) {
        return scenario::pixelFromTop(*image, int(p.x), int(p.y));
    }
    static int difference(const engine::Color4B& a, const engine::Color4B& b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }

    std::string m_albumRoot;
    // Kept past its scene, so that a test can look at what it still holds.
    engine::RefPtr<engine::Layer> m_dressLayer;
    People* m_people = nullptr;
};

}  // namespace showtest
