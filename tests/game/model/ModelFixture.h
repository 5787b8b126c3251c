#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/SearchPaths.h"
#include "Classes/COM/People.h"
#include "Classes/Depends/AppConfiger-x/AppConfiger.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

// A headless GL platform per suite, the real assets and sound table, a recorder as the audio
// backend, and a running scene. The model is placed so that model space is world space shifted
// by kModelOrigin: a point that skips a conversion lands 100 units off.
class ModelTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        engine::HeadlessPlatform::Options options;
        options.frameWidth = 96;
        options.frameHeight = 128;
        s_platform = engine::HeadlessPlatform::create(options);
    }
    static void TearDownTestSuite() {
        s_platform.reset();
        engine::SoundEngine::setBackend(nullptr);
    }

    static inline const engine::Vec2 kModelOrigin{100, 50};

protected:
    void SetUp() override {
        ASSERT_NE(s_platform, nullptr) << "no headless GL context";
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(MOSSGROVE_SOURCE_DIR "/Resources");
        files.setSearchPaths(gameSearchPaths());
        m_audio = std::make_shared<engine::RecordingAudioBackend>();
        engine::SoundEngine::setBackend(m_audio);
        cpp_cgame::AppConfiger configer;
        configer.setConfigDataSource("DoreriVEDConfig.plist");
        cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
        if (const engine::ValueMap* info = configer.getSoundInfo()) {
            audio->setSoundInfo(*info);
        }
        audio->effectEnabled = true;
        engine::Random::shared().setSeed(7);

        engine::Director* director = engine::Director::getInstance();
        director->reset();
        m_scene = engine::Scene::create();
        director->runWithScene(m_scene);
        s_platform->step(1);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        s_platform->step(1);
        engine::AutoreleasePool::current().clear();
    }

    // Created, placed bottom-centred (anchor (0.5, 0)) and loaded as the grooming layer does.
    People* makePeople(int model = 1) {
        Common::shareCommon()->selectedModel = model;
        People* people = People::create();
        m_scene->addChild(people, 0);
        people->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        people->setPosition(kModelOrigin + engine::Vec2(384, 0));
        people->display();
        people->laodAllData();
        return people;
    }

    static engine::Vec2 world(engine::Vec2 model) { return model + kModelOrigin; }
    static void advance(double seconds) { s_platform->advance(seconds); }

    // Canvas pixels of a layer by canvas coordinates: origin bottom-left, y up.
    struct Pixels {
        engine::RefPtr<engine::Image> image;
        engine::Color4B at(int x, int y) const {
            const int row = image->getHeight() - 1 - y;
            const uint8_t* p = image->getData() + (size_t(row) * image->getWidth() + x) * 4;
            return {p[0], p[1], p[2], p[3]};
        }
        int width() const { return image->getWidth(); }
        int height() const { return image->getHeight(); }
    };
    static Pixels read(engine::RenderTexture* layer) { return {layer->readImage()}; }
    // A picture file as its texture holds it (premultiplied), addressed like a canvas.
    static Pixels picture(const std::string& file) {
        engine::RefPtr<engine::Image> image(engine::Image::create());
        image->initWithImageFile(engine::FileUtils::getInstance().fullPathForFilename(file));
        image->premultiplyAlpha();
        return {image};
    }
    // The canvas pixel of a layer under a model-space point.
    static engine::Vec2 canvasPoint(engine::RenderTexture* layer, engine::Vec2 model) {
        const engine::Vec2 centre = layer->getPosition();
        return model - centre +
               engine::Vec2(layer->getPixelsWide() * 0.5f, layer->getPixelsHigh() * 0.5f);
    }
    static engine::Color4B layerAt(engine::RenderTexture* layer, engine::Vec2 model) {
        const engine::Vec2 c = canvasPoint(layer, model);
        return read(layer).at(int(c.x), int(c.y));
    }
    static int alphaAt(engine::RenderTexture* layer, engine::Vec2 model) {
        return layerAt(layer, model).a;
    }
    // Fills a whole layer with opaque white, the stand-in for "fully painted".
    static void fill(engine::RenderTexture* layer) { layer->clear(1, 1, 1, 1); }

    // Number of recorded effect starts of the sound names (files looked up in the sound table).
    int effectsPlayed(const std::vector<std::string>& names) const {
        int count = 0;
        for (const std::string& line : m_audio->lines()) {
            if (line.rfind("playEffect ", 0) != 0) {
                continue;
            }
            for (const std::string& name : names) {
                const std::string file =
                    cpp_cgame::AudioEngine::sharedEngine()->fileForSoundName(name);
                if (!file.empty() && line.find(" Music/" + file + " ") != std::string::npos) {
                    ++count;
                }
            }
        }
        return count;
    }
    int ouches() const {
        std::vector<std::string> names;
        for (int n = 1; n <= 7; ++n) {
            char name[16];
            std::snprintf(name, sizeof(name), "Ouch%dMusic", n);
            names.push_back(name);
        }
        return effectsPlayed(names);
    }

    static inline std::unique_ptr<engine::HeadlessPlatform> s_platform;
    std::shared_ptr<engine::RecordingAudioBackend> m_audio;
    engine::Scene* m_scene = nullptr;
};

namespace modeltest {
// Rounding lands either side of .5 on llvmpipe.
inline bool sameColour(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 1) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}
}  // namespace modeltest
