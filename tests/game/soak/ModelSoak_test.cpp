// Seeded random grooming on each of the three men: tools picked up and dragged anywhere, hurt
// flags, tweezers, fades, dress-up numbers in and out of range, expressions, virtual time, a
// move to another parent mid-stroke and one context loss. Meant to run under ASan and UBSan.
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Classes/Base/KwVisibleRect.h"
#include "Classes/COM/Cap.h"
#include "Classes/COM/Clothes.h"
#include "Classes/COM/Glasses.h"
#include "Classes/COM/HeadWear.h"
#include "Classes/COM/THair.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/model/ModelFixture.h"
#include "scenario/Stage.h"
#include "support/FailureListener.h"

namespace {

using engine::Vec2;

// Small, so that drawing the screen stays cheap; 3:4 like the design area, as the game fits it.
constexpr int kFrameWidth = 384;
constexpr int kFrameHeight = 512;
constexpr int kOperations = 300;

// Descendants of a node, itself excluded.
int descendants(const engine::Node* node) {
    int count = 0;
    for (const engine::Node* child : node->getChildren()) {
        count += 1 + descendants(child);
    }
    return count;
}

class ModelSoakTest : public ModelTest, public ::testing::WithParamInterface<int> {
public:
    static void SetUpTestSuite() {
        const engine::Size frame(kFrameWidth, kFrameHeight);
        KwVisibleRect::setupVisibleRect(frame, engine::Size(768, 1024));
        const engine::Size real = KwVisibleRect::getRealDesignSize();
        s_platform = scenario::openStage({kFrameWidth, kFrameHeight, real.width, real.height});
    }
    static void TearDownTestSuite() { ModelTest::TearDownTestSuite(); }

    static void advanceTime(double seconds) { s_platform->advance(seconds); }
    static bool loseContext() { return s_platform->simulateContextLoss(); }
};

// One seeded run. Every failure names the seed and the operation so that it can be replayed.
class ModelSoak {
public:
    // Dress-up numbers out of range name an image that does not exist ("hair_099.png",
    // "cap_0-1.png"); the item then shows nothing and the game goes on, which is right for a
    // number no screen passes.
    static inline const std::vector<std::string> kOutOfRangeNames{"_099", "_0-1", "_00"};

    ModelSoak(People* people, engine::Scene* scene, uint32_t seed,
              const engine::ScopedLogCapture& log)
        : m_people(people), m_scene(scene), m_seed(seed), m_random(seed), m_log(log) {
        m_toolLayer = engine::Layer::create();
        m_scene->addChild(m_toolLayer, 10);
        m_tweezers = engine::Sprite::create("tool8.png");
        m_tweezers->setAnchorPoint(Vec2(0.5f, 0.0f));
        m_toolLayer->addChild(m_tweezers);
    }

    std::string where() const {
        return "seed " + std::to_string(m_seed) + ", operation " + std::to_string(m_index) + " (" +
               m_last + ")";
    }

    uint32_t next() { return m_random.nextUInt32(); }
    int below(int n) { return int(next() % uint32_t(n)); }
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() % 100001) / 100000; }

    // Inside the model, on the screen around it, far off, or exactly on an edge of a hit area.
    Vec2 randomPoint() {
        const Vec2 offset = m_people->convertToWorldSpace(Vec2(0, 0));
        switch (below(8)) {
            case 0:
                return Vec2(uniform(-3000, 3000), uniform(-3000, 3000));
            case 1: {
                // Hit-area corners in model space, turned back into the razor's reference point.
                static const Vec2 corners[] = {{261, 442}, {512, 437}, {475, 405}, {242, 452}};
                return m_people->convertToWorldSpace(corners[below(4)]) - Vec2(-38, 91);
            }
            case 2:
                return Vec2(float(below(2) * 768), float(below(2) * 1024));
            case 3:
                return Vec2(uniform(-100, 868), uniform(-100, 1124));
            default:
                return offset + Vec2(uniform(150, 620), uniform(250, 800));
        }
    }

    void run(int operations) {
        for (m_index = 0; m_index < operations; ++m_index) {
            step();
            check();
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }

    int moves() const { return m_moves; }
    engine::Sprite* tweezers() const { return m_tweezers; }

    void check() {
        const std::vector<engine::ScopedLogCapture::Line> lines = m_log.lines();
        for (size_t i = m_linesSeen; i < lines.size(); ++i) {
            ASSERT_TRUE(lines[i].level != engine::LogLevel::Error || isExpected(lines[i]))
                << where() << ": unexpected error line [" << lines[i].tag << "] "
                << lines[i].message;
        }
        m_linesSeen = lines.size();
        const GLenum error = glGetError();
        ASSERT_EQ(error, GLenum(GL_NO_ERROR)) << where();
        ASSERT_NE(m_people->getParent(), nullptr) << where();
        // The model's own parts, four dress-up parts of two nodes each, and two hairs on the
        // tweezers or falling: a hair that is not removed after its fall shows here.
        const int nodes = descendants(m_people) + descendants(m_tweezers);
        ASSERT_LE(nodes, m_baseNodes + 8) << where();
        ASSERT_LE(m_tweezers->getChildrenCount(), size_t(2)) << where();
        // Expressions and delayed calls finish within a second; a pile-up means runaway state.
        ASSERT_LE(m_people->getNumberOfRunningActions(), size_t(64)) << where();
    }

    int baseNodes() const { return m_baseNodes; }
    void setBaseNodes() { m_baseNodes = descendants(m_people) + descendants(m_tweezers); }

private:
    static bool isExpected(const engine::ScopedLogCapture::Line& line) {
        for (const std::string& text : kOutOfRangeNames) {
            if (line.message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    void step() {
        const int kind = below(100);
        if (kind < 45) {
            stroke();
        } else if (kind < 55) {
            tweezersStroke();
        } else if (kind < 65) {
            dress();
        } else if (kind < 75) {
            expression();
        } else if (kind < 90) {
            m_last = "advance";
            advance(uniform(0.0f, 2.5f));
        } else if (kind < 93) {
            m_last = "long wait";
            advance(uniform(5.0f, 60.0f));
        } else if (kind < 97) {
            m_last = "fade";
            m_people->fadeUnguentAndShaveAfter();
        } else {
            m_last = "reparent";
            reparent();
        }
    }

    static void advance(float seconds) { ModelSoakTest::advanceTime(seconds); }

    // A tool picked up, dragged 1 to 20 moves, sometimes moved to another screen mid-stroke,
    // then released with the ointment and after-shave fading as the grooming layer does.
    void stroke() {
        const int tool = 1 + below(11);
        if (tool == 8) {
            tweezersStroke();
            return;
        }
        m_last = "tool " + std::to_string(tool);
        int hurt1 = 0;
        int hurt2 = 0;
        Vec2 p = randomPoint();
        start(tool, p);
        const int count = 1 + below(20);
        for (int i = 0; i < count; ++i) {
            p = below(3) == 0 ? randomPoint() : p + Vec2(uniform(-40, 40), uniform(-40, 40));
            const bool flags = below(4) != 0;
            draw(tool, p, flags ? &hurt1 : nullptr, flags ? &hurt2 : nullptr);
            ++m_moves;
            if (below(10) == 0) {
                advance(uniform(0.0f, 0.3f));
            }
            if (below(60) == 0) {
                reparent();
            }
            if (!m_contextLost && m_index >= m_contextLossAt) {
                m_contextLost = true;
                ASSERT_TRUE(ModelSoakTest::loseContext()) << where();
            }
        }
        if (tool == 10 || tool == 11) {
            m_people->fadeUnguentAndShaveAfter();
        }
    }

    void tweezersStroke() {
        m_last = "tweezers";
        const Vec2 hair1 = Vec2(315, 400);
        const int count = 1 + below(20);
        for (int i = 0; i < count; ++i) {
            Vec2 p = randomPoint();
            if (below(3) == 0) {
                // Near a hair's place: its grip point, turned into the reference point.
                engine::Sprite* hairSprite =
                    below(2) == 0 ? m_people->beardHair1 : m_people->beardHair2;
                const Vec2 local = hairSprite ? hairSprite->getPosition() : hair1;
                p = m_people->convertToWorldSpace(local) + Vec2(53, -90);
            }
            m_tweezers->setPosition(p);
            m_people->clampRemoveBeard(p, below(20) == 0 ? nullptr : m_tweezers);
            ++m_moves;
        }
    }

    void start(int tool, Vec2 p) {
        switch (tool) {
            case 1:
            case 5:
            case 9:
                m_people->startRemoveBubble(p);
                break;
            case 2:
                m_people->startDrawBubble(p);
                break;
            case 3:
                m_people->startWaterRemoveBubble(p);
                break;
            case 4:
                m_people->startAddForm(p);
                break;
            case 6:
                m_people->startRemoveBeard(p);
                break;
            case 7:
                m_people->startRemoveBeard2(p);
                break;
            case 10:
                m_people->startMoveUnguent(p);
                break;
            default:
                m_people->startShaveAfter(p);
                break;
        }
    }

    void draw(int tool, Vec2 p, int* hurt1, int* hurt2) {
        switch (tool) {
            case 1:
            case 5:
                m_people->drawRemoveUngentAndShave(p);
                break;
            case 9:
                m_people->drawRemoveAllTypesBubble(p);
                break;
            case 2:
                m_people->drawHubble(p);
                break;
            case 3:
                m_people->drawWaterRemoveBubble(p);
                break;
            case 4:
                m_people->drawAddForm(p);
                break;
            case 6:
                m_people->drawRemoveBeard(p, hurt1, hurt2);
                break;
            case 7:
                m_people->drawRemoveBeard2(p, hurt1, hurt2);
                break;
            case 10:
                m_people->drawUnguent(p);
                break;
            default:
                m_people->drawShaveAfter(p);
                break;
        }
    }

    // Valid numbers mostly, and 0, -1 and 99.
    void dress() {
        static const int counts[] = {9, 10, 14, 7, 12};
        static const int invalid[] = {0, -1, 99};
        const int type = below(5);
        const int n = below(5) == 0 ? invalid[below(3)] : 1 + below(counts[type]);
        m_last = "dress " + std::to_string(type + 1) + " item " + std::to_string(n);
        switch (type) {
            case 0:
                m_people->showHair(n);
                break;
            case 1:
                m_people->showGlasses(n);
                break;
            case 2:
                m_people->showCap(n);
                break;
            case 3:
                m_people->showHeadWear(n);
                break;
            default:
                m_people->showClothes(n);
                break;
        }
    }

    void expression() {
        m_last = "expression";
        switch (below(5)) {
            case 0:
                m_people->playEyeAnimation(EyeState(below(4)));
                break;
            case 1:
                m_people->showEyeAnimation(EyeState(below(4)));
                break;
            case 2:
                m_people->resumeEyeToNormal();
                break;
            case 3:
                m_people->playMouthAnimation(MouthState(below(3)));
                break;
            default:
                m_people->updateService();
                break;
        }
    }

    // As a screen change does: the next screen's layer keeps the model, takes it from its old
    // parent with clean-up and places it bottom-centred.
    void reparent() {
        engine::RefPtr<People> keep(m_people);
        engine::Node* next = engine::Layer::create();
        m_scene->addChild(next, 0);
        engine::Node* old = m_people->getParent();
        m_people->removeFromParentAndCleanup(true);
        next->addChild(m_people, 0);
        KwVisibleRect::setPosition(m_people, Vec2(384, 0), false, true);
        if (old && old != m_scene) {
            old->removeFromParentAndCleanup(true);
        }
    }

    People* m_people;
    engine::Scene* m_scene;
    uint32_t m_seed;
    engine::Random m_random;
    engine::Layer* m_toolLayer = nullptr;
    engine::Sprite* m_tweezers = nullptr;
    int m_index = 0;
    int m_moves = 0;
    int m_baseNodes = 0;
    bool m_contextLost = false;
    int m_contextLossAt = kOperations / 2;
    std::string m_last;
    const engine::ScopedLogCapture& m_log;
    size_t m_linesSeen = 0;
};

TEST_P(ModelSoakTest, RandomGroomingKeepsTheModelSound) {
    const int model = GetParam();
    const uint32_t seed = 0x5eed0000u + uint32_t(model);
    engine::ScopedLogCapture log;
    testsupport::ExpectedErrors expectedErrors(ModelSoak::kOutOfRangeNames);
    // The expected lines stay off standard error, whichever way the test leaves.
    struct Quiet {
        Quiet() { engine::setStandardErrorLogging(false); }
        ~Quiet() { engine::setStandardErrorLogging(true); }
    } quiet;
    const auto began = std::chrono::steady_clock::now();

    People* people = makePeople(model);
    KwVisibleRect::setPosition(people, Vec2(384, 0), false, true);
    ModelSoak soak(people, m_scene, seed, log);
    soak.setBaseNodes();
    soak.run(kOperations);
    // Let everything in flight finish: a held hair drops on the next miss and falls for 0.5 s.
    people->clampRemoveBeard(Vec2(-5000, -5000), soak.tweezers());
    people->clampRemoveBeard(Vec2(-5000, -5000), soak.tweezers());
    advance(2.0);
    soak.check();
    // Every plucked hair is gone by now, whatever screen change came during its fall.
    int parts = 0;
    for (const TargetNode* part : std::initializer_list<const TargetNode*>{
             people->glasses, people->cap, people->headWear, people->clothes}) {
        parts += part ? 2 : 0;
    }
    const int plucked = (people->beardHair1 ? 0 : 1) + (people->beardHair2 ? 0 : 1);
    EXPECT_EQ(descendants(people) + descendants(soak.tweezers()),
              soak.baseNodes() + parts - plucked)
        << "seed " << seed;

    EXPECT_EQ(soak.tweezers()->getChildrenCount(), 0u) << "seed " << seed;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("model %d seed %u: %d operations, %d moves, %.2f s\n", model, seed, kOperations,
                soak.moves(), seconds);
}

INSTANTIATE_TEST_SUITE_P(ThreeMen, ModelSoakTest, ::testing::Values(1, 2, 3));

}  // namespace

namespace {

// Guards the model's canvases across a context loss: they are detached from the engine's
// notifications, and used to keep frame buffers of the lost context, so that the grooming was
// gone and every later stroke logged GL errors and drew nothing.
TEST_F(ModelSoakTest, GroomingSurvivesAContextLossAndStrokesStillDraw) {
    engine::ScopedLogCapture log;
    People* people = makePeople(1);
    KwVisibleRect::setPosition(people, Vec2(384, 0), false, true);
    fill(people->spotLayer1);

    // An opaque beard pixel, as a model-space point.
    const Pixels beard = read(people->beardLayer1);
    Vec2 chin(-1, -1);
    for (int y = beard.height() / 2; y < beard.height() && chin.x < 0; ++y) {
        for (int x = beard.width() / 2; x < beard.width(); ++x) {
            if (beard.at(x, y).a == 255) {
                chin = people->beardLayer1->getPosition() +
                       Vec2(x - beard.width() * 0.5f, y - beard.height() * 0.5f);
                break;
            }
        }
    }
    ASSERT_GE(chin.x, 0) << "no opaque beard pixel";

    ASSERT_TRUE(loseContext());
    EXPECT_EQ(alphaAt(people->beardLayer1, chin), 255);
    EXPECT_TRUE(modeltest::sameColour(layerAt(people->spotLayer1, Vec2(300, 460)),
                                      engine::Color4B{255, 255, 255, 255}));

    // A razor stroke whose tip starts on that pixel erases it.
    const Vec2 tip = people->convertToWorldSpace(chin);
    people->startRemoveBeard(tip + Vec2(38, -91) + Vec2(0, -30));
    people->drawRemoveBeard(tip + Vec2(38, -91), nullptr, nullptr);
    EXPECT_EQ(alphaAt(people->beardLayer1, chin), 0);
    for (const engine::ScopedLogCapture::Line& line : log.lines()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    }
}

// Guards the fall of a dropped hair across a screen change: the clean-up stopped the fall and
// the call at its end, and the hair stayed half-faded on the model for the rest of the game.
TEST_F(ModelSoakTest, AHairDroppedJustBeforeAScreenChangeStillGoes) {
    People* people = makePeople(2);
    KwVisibleRect::setPosition(people, Vec2(384, 0), false, true);
    const size_t children = people->getChildrenCount();
    engine::Layer* tools = engine::Layer::create();
    m_scene->addChild(tools, 10);
    engine::Sprite* tweezers = engine::Sprite::create("tool8.png");
    tweezers->setAnchorPoint(Vec2(0.5f, 0.0f));
    tools->addChild(tweezers);

    const Vec2 grip = people->convertToWorldSpace(people->beardHair1->getPosition());
    people->clampRemoveBeard(grip + Vec2(53, -90), tweezers);
    ASSERT_EQ(tweezers->getChildrenCount(), 1u);
    people->clampRemoveBeard(Vec2(-500, -500), tweezers);
    ASSERT_EQ(people->getChildrenCount(), children);
    advance(0.2);

    engine::RefPtr<People> keep(people);
    engine::Layer* next = engine::Layer::create();
    m_scene->addChild(next);
    people->removeFromParentAndCleanup(true);
    next->addChild(people);
    advance(1.0);
    EXPECT_EQ(people->getChildrenCount(), children - 1);
}

}  // namespace
