#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/COM/People.h"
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
#include "scenario/Pixels.h"
#include "scenario/Resources.h"
#include "scenario/SoundLog.h"
#include "scenario/Stage.h"
#include "scenario/game/GameSounds.h"
#include "scenario/game/Model.h"

// A headless GL platform per suite, the real assets and sound table, a recorder as the audio
// backend, and a running scene. The model is placed so that model space is world space shifted
// by kModelOrigin: a point that skips a conversion lands 100 units off.
class ModelTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { s_platform = scenario::openStage({96, 128}); }
    static void TearDownTestSuite() {
        s_platform.reset();
        engine::SoundEngine::setBackend(nullptr);
    }

    static inline const engine::Vec2 kModelOrigin{100, 50};

protected:
    void SetUp() override {
        ASSERT_NE(s_platform, nullptr) << "no headless GL context";
        scenario::useGameFiles();
        m_audio = scenario::recordSound();
        scenario::useGameSoundTable();
        cpp_cgame::AudioEngine::sharedEngine()->effectEnabled = true;
        engine::Random::shared().setSeed(7);

        engine::Director::getInstance()->reset();
        m_scene = scenario::runEmptyScene(*s_platform);
    }
    void TearDown() override { scenario::clearStage(*s_platform); }

    // Created, placed bottom-centred (anchor (0.5, 0)) and loaded as the grooming layer does.
    People* makePeople(int model = 1) {
        return scenario::placeModel(m_scene, model, kModelOrigin + engine::Vec2(384, 0));
    }

    static engine::Vec2 world(engine::Vec2 model) { return model + kModelOrigin; }
    static void advance(double seconds) { s_platform->advance(seconds); }

    // Canvas pixels of a layer by canvas coordinates: origin bottom-left, y up.
    struct Pixels {
        engine::RefPtr<engine::Image> image;
        engine::Color4B at(int x, int y) const { return scenario::pixelFromBottom(*image, x, y); }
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
        return scenario::effectStarts(*m_audio, names);
    }
    int ouches() const { return effectsPlayed(scenario::numberedNames("Ouch", 7, "Music")); }

    static inline std::unique_ptr<engine::HeadlessPlatform> s_platform;
    std::shared_ptr<engine::RecordingAudioBackend> m_audio;
    engine::Scene* m_scene = nullptr;
};

namespace modeltest {
// Rounding lands either side of .5 on llvmpipe.
inline bool sameColour(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 1) {
    return scenario::colorNear(a, b, tolerance);
}
}  // namespace modeltest
