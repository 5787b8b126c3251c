#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "MediaTest.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Image.h"
#include "engine/render/QuadRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

class ParticleSystemTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        scene = Scene::create();
        start(scene.get());
    }

    ParticleSystem* addSystem(const std::string& file, float x = 32, float y = 32) {
        ParticleSystem* system = ParticleSystem::create(file);
        system->setPosition(x, y);
        scene->addChild(system);
        return system;
    }

    std::vector<uint8_t> screen() {
        Image* image = platform->readScreen();
        return std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLength());
    }

    RefPtr<Scene> scene;
};

// emit_burst.plist: 60 per second for 0.5 s, at most 12 alive, each living 1 s.
TEST_F(ParticleSystemTest, EmitsAtItsRateUpToMaxParticlesThenStopsAndRunsOut) {
    ParticleSystem* system = addSystem("emit_burst.plist");
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getTotalParticles(), 12);

    size_t previous = 0;
    for (int frame = 0; frame < 6; ++frame) {
        platform->step();
        EXPECT_GE(system->getParticleCount(), previous);
        previous = system->getParticleCount();
    }
    // One per frame at 60 per second.
    EXPECT_GE(previous, 4u);
    EXPECT_LE(previous, 6u);

    platform->step(24);  // 0.5 s: 30 would have been emitted without the cap
    EXPECT_EQ(system->getParticleCount(), 12u);
    EXPECT_FALSE(system->isActive());

    platform->requestDraw();
    platform->step();
    EXPECT_EQ(Director::getInstance()->getQuadsLastFrame(), 12);

    platform->advance(1.1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene.get()) << "stays without auto-remove";
}

TEST_F(ParticleSystemTest, AutoRemoveTakesTheSystemAwayOnceItsLastParticleDies) {
    RefPtr<ParticleSystem> system = addSystem("emit_burst.plist");
    system->setAutoRemoveOnFinish(true);
    platform->advance(1.0);  // stopped emitting, particles still alive
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene.get());
    platform->advance(1.0);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // A system that runs forever is only finished after stopSystem().
    ParticleSystem* forever = addSystem("still_red.plist");
    forever->setAutoRemoveOnFinish(true);
    platform->advance(2.0);
    EXPECT_EQ(forever->getParent(), scene.get());
    forever->stopSystem();
    platform->advance(11.0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, UnusableFilesGiveAnEmptySystemAndALogLineNamingThem) {
    testsupport::ExpectedErrors expectedErrors(
        {"File not found", "Malformed property list", "describes no particles"});
    const char* files[] = {"no_such_particles.plist", "malformed.plist", "no_particles.plist"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        setStandardErrorLogging(false);
        ScopedLogCapture log;
        ParticleSystem* system = addSystem(file);
        setStandardErrorLogging(true);
        EXPECT_TRUE(log.contains(file));
        EXPECT_EQ(log.lines().size(), 1u);  // FileUtils' line is not followed by a second one
        EXPECT_EQ(system->getTotalParticles(), 0);
        EXPECT_FALSE(system->isActive());
        platform->requestDraw();
        platform->step(30);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_EQ(Director::getInstance()->getQuadsLastFrame(), 0);
        EXPECT_TRUE(colorNear(pixel(32, 32), kBlack));
        system->resetSystem();
        platform->step(30);
        EXPECT_EQ(system->getParticleCount(), 0u);
        system->removeFromParent();
    }
}

// Guards the blend factors read from a file: a number that is no GL blend factor (a negative
// one would not even convert to GLenum) is logged and replaced by the default.
TEST_F(ParticleSystemTest, BlendFactorsThatAreNotGlFactorsFallBackWithALogLine) {
    testsupport::ExpectedErrors expectedErrors({"is not a blend factor"});
    struct Case {
        const char* what;
        Value source, destination;
        BlendFunc expected;
        int lines;
    };
    const Case cases[] = {
        {"additive, straight source taken as premultiplied", Value(0x0302), Value(1),
         BlendFunc{GL_ONE, GL_ONE}, 0},
        {"negative source", Value(-5), Value(0x0303), BlendFunc::ALPHA_PREMULTIPLIED, 1},
        {"huge real destination", Value(1), Value(1e20), BlendFunc::ALPHA_PREMULTIPLIED, 1},
        {"a word for both", Value("additive"), Value("yes"), BlendFunc::ALPHA_PREMULTIPLIED, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ValueMap dict{{"maxParticles", Value(1)},
                            {"life", Value(1.0)},
                            {"textureFileName", Value("particle_white.png")},
                            {"blendSource", c.source},
                            {"blendDestination", c.destination}};
        ScopedLogCapture log;
        ParticleSystem* system = ParticleSystem::createWithDictionary(dict, "blend.plist");
        EXPECT_EQ(system->getBlendFunc(), c.expected);
        EXPECT_EQ(log.count("is not a blend factor"), c.lines);
        EXPECT_EQ(log.count("blend.plist"), c.lines);
    }
}

// Guards the frozen frame found by fuzzing: maxParticles 1, emissionRate 2.2e103 (infinite as
// a float) and no life made every try refuse its particle while the counter never went down,
// so one update never returned.
TEST_F(ParticleSystemTest, HugeRateWithoutLifeIsALoggedFaultNotAHang) {
    testsupport::ExpectedErrors expectedErrors({"is out of range", "particles have no life"});
    setStandardErrorLogging(false);
    ScopedLogCapture log;
    ParticleSystem* system = addSystem("no_life_huge_rate.plist");
    setStandardErrorLogging(true);
    EXPECT_EQ(log.count("emissionRate"), 1);
    EXPECT_EQ(log.count("no life"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("no_life_huge_rate.plist"));
    platform->step(3);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene.get());
}

// Guards numbers from a file that are not finite or far out of range: each is refused (its
// default) or clamped with one line naming its key, and an update emits no more than fits.
TEST_F(ParticleSystemTest, NonFiniteAndOutOfRangeNumbersAreLoggedByKeyAndBounded) {
    testsupport::ExpectedErrors expectedErrors(
        {"is not a finite number", "is out of range", "particles have no life"});
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* key;
        double value;
        float rate;  // the emission rate the system keeps
        int lines;
    };
    const Case cases[] = {
        {"emissionRate", inf, 8.0f, 1},  // the default: maxParticles / life
        {"emissionRate", 1e30, 1e6f, 1}, {"emissionRate", -5, 0.0f, 1},
        {"speed", nan, 1e6f, 1},         {"gravityY", -1e300, 1e6f, 1},
        {"startColorAlpha", 7, 1e6f, 1}, {"life", -3, 0.0f, 2},  // clamped to 0, then no life
        {"life", inf, 0.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.value);
        ValueMap dict{
            {"maxParticles", Value(8)},    {"life", Value(1.0)},
            {"emissionRate", Value(1e6)},  {"speed", Value(10.0)},
            {"startSize", Value(4.0)},     {"startColorAlpha", Value(1.0)},
            {"endColorAlpha", Value(1.0)}, {"textureFileName", Value("particle_white.png")}};
        dict[c.key] = Value(c.value);
        ScopedLogCapture log;
        ParticleSystem* system = ParticleSystem::createWithDictionary(dict, "numbers.plist");
        EXPECT_EQ(log.lines().size(), size_t(c.lines));
        EXPECT_EQ(log.count(c.key), c.lines);
        EXPECT_EQ(log.count("numbers.plist"), c.lines);
        EXPECT_FLOAT_EQ(system->getEmissionRate(), c.rate);
        system->setPosition(32, 32);
        scene->addChild(system);
        platform->step(1);
        EXPECT_LE(system->getParticleCount(), 8u);
        EXPECT_EQ(system->getParticleCount(), c.rate >= 60.0f ? 8u : 0u);
        system->removeFromParent();
    }
}

// still_red.plist: motionless red 8 x 8 particles, blended with SRC_ALPHA as source.
TEST_F(ParticleSystemTest, FreeParticlesStayWhereEmittedRelativeOnesFollowTheEmitter) {
    struct Case {
        ParticleSystem::PositionType type;
        Color4B atStart, atEnd;
    };
    const Case cases[] = {
        {ParticleSystem::PositionType::Free, kRed, kBlack},
        {ParticleSystem::PositionType::Relative, kBlack, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == ParticleSystem::PositionType::Free ? "free" : "relative");
        ParticleSystem* system = addSystem("still_red.plist", 12, 32);
        system->setPositionType(c.type);
        platform->step(10);
        system->stopSystem();
        system->setPosition(52, 32);
        // Full red: premultiplied colour with the SRC_ALPHA source drawn as ONE.
        EXPECT_TRUE(colorNear(worldPixel(12, 32), c.atStart));
        EXPECT_TRUE(colorNear(worldPixel(52, 32), c.atEnd));
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TheSameSharedSeedRepeatsARunExactly) {
    auto run = [&](uint64_t seed) {
        Random::shared().setSeed(seed);
        ParticleSystem* system = addSystem("emit_burst.plist");
        platform->step(20);
        std::vector<uint8_t> pixels = screen();
        system->removeFromParent();
        return pixels;
    };
    const std::vector<uint8_t> first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

// The game's own steam must read with every key this system knows.
TEST_F(ParticleSystemTest, TheGamesSteamLoadsAndEmitsWithinItsLimit) {
    setStandardErrorLogging(false);
    ScopedLogCapture log;
    ParticleSystem* steam = addSystem("steam.plist");
    setStandardErrorLogging(true);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(steam->getTotalParticles(), 40);
    EXPECT_NE(steam->getTexture(), nullptr);
    EXPECT_EQ(steam->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    platform->advance(4.0);
    EXPECT_GT(steam->getParticleCount(), 20u);
    EXPECT_LE(steam->getParticleCount(), 40u);
    EXPECT_TRUE(steam->isActive()) << "duration -1 emits until stopped";
}

}  // namespace
}  // namespace engine
