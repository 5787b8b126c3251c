#include <string>

#include "Classes/COM/Eye.h"
#include "Classes/Layers/Service.h"
#include "GroomFixture.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/FailureListener.h"

using engine::RenderTexture;
using engine::Vec2;

namespace {

// Where every face target (beard, foam, bubbles, ointment, after-shave) is opaque.
const Vec2 kFaceProbe(340, 470);

}  // namespace

// Each tool's drag reaches its draw operation at the reference point: the layer it works on
// changes at the end of the last stroke segment, which for the tip tools lies at their tip and
// for the shower head at the previous reference point (its stroke starts there).
TEST_F(GroomTest, DraggingEachToolPaintsOrErasesItsLayerWhereTheStrokeEnds) {
    struct Row {
        int id;
        RenderTexture* People::*layer;
        bool paints;  // else it erases a filled layer
        Vec2 tip;     // from the reference point to the stroke's end
        bool strokeFromPrevious;
    };
    const Row rows[] = {
        {1, &People::bubbleLayer, false, {0, 0}, false},
        {2, &People::bubbleLayer, true, {0, 0}, false},
        {3, &People::bubbleLayer, false, {0, 0}, true},
        {4, &People::foamLayer, true, {4, 84}, false},
        {5, &People::bubbleLayer, false, {0, 0}, false},
        {6, &People::beardLayer1, false, {-38, 91}, false},
        {7, &People::beardLayer2, false, {-25, 84}, false},
        {9, &People::foamLayer, false, {0, 0}, false},
        {10, &People::ointmentLayer, true, {0, -80}, false},
        {11, &People::afterShaveLayer, true, {-43, 101}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("tool " + std::to_string(row.id));
        GameLayer* layer = makeLayer();
        ASSERT_NE(layer, nullptr);
        People* people = layer->getPeople();
        RenderTexture* target = people->*row.layer;
        if (!row.paints) {
            fill(target);
        }
        const Vec2 first = row.strokeFromPrevious ? kFaceProbe : kFaceProbe - row.tip - Vec2(0, 12);
        const Vec2 second = row.strokeFromPrevious ? kFaceProbe + Vec2(0, 8) : kFaceProbe - row.tip;
        const Vec2 finger = pickAndDrag(layer, row.id, {first, second});
        const int alpha = alphaAt(target, kFaceProbe);
        if (row.paints) {
            EXPECT_GT(alpha, 0);
        } else {
            EXPECT_EQ(alpha, 0);
        }
        ended(finger);
        layer->removeFromParent();
    }
}

TEST_F(GroomTest, TweezersDraggedOverAHairPluckItIntoTheHeldImage) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    People* people = layer->getPeople();
    ASSERT_NE(people->beardHair1, nullptr);
    // The tweezers' tip lies (-53, 90) from the reference point.
    const Vec2 finger = pickAndDrag(layer, 8, {Vec2(257 + 53, 380 - 90)});
    EXPECT_EQ(people->beardHair1, nullptr);
    EXPECT_EQ(layer->getHeldImage()->getChildrenCount(), 1u);
    ended(finger);
}

// An end and a cancel release alike.
TEST_F(GroomTest, ReleasePutsTheToolBackAndEndsTheReaction) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "ended");
        GameLayer* layer = makeLayer();
        ASSERT_NE(layer, nullptr);
        People* people = layer->getPeople();
        Tool* flower = tool(layer, 2);
        const Vec2 tray = flower->getPosition();
        const Vec2 finger = pickAndDrag(layer, 2, {kFaceProbe});
        engine::RefPtr<engine::Sprite> held(layer->getHeldImage());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(people->eye->state, kEyeC);
        EXPECT_TRUE(layer->getService()->isRunning());

        if (cancel) {
            s_platform->touchCancelled(0, finger.x / 8, (1024 - finger.y) / 8);
        } else {
            ended(finger);
        }

        EXPECT_EQ(layer->getHeldImage(), nullptr);
        EXPECT_EQ(held->getParent(), nullptr);
        EXPECT_TRUE(flower->isVisible());
        EXPECT_EQ(flower->getPosition(), tray);
        EXPECT_EQ(layer->getSelectedTool(), flower) << "the tool stays selected";
        EXPECT_EQ(people->eye->state, kEyeNormal);
        EXPECT_FALSE(layer->getService()->isRunning());
        layer->removeFromParent();
    }
}

// The layer clears the hurt flags at every touch begin: a razor stroke that crosses red-spot
// area 1 again and again hurts once, the next stroke hurts again.
TEST_F(GroomTest, EachRazorStrokeHurtsAnAreaOnce) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    // The razor's tip, (-38, 91) from the reference point, inside spot area 1.
    const Vec2 inSpot = Vec2(300, 480) - Vec2(-38, 91);
    const Vec2 away = inSpot + Vec2(0, 200);
    Vec2 finger = pickAndDrag(layer, 6, {inSpot, away, inSpot, away, inSpot});
    EXPECT_EQ(ouches(), 1);
    EXPECT_EQ(layer->hurt1, 1);
    ended(finger);
    finger = pickAndDrag(layer, 6, {away, inSpot});
    EXPECT_EQ(ouches(), 2);
    ended(finger);
}

// A touch that begins on a tool and ends without moving: the pick-up happens, the use does not.
TEST_F(GroomTest, ATapOnAToolPicksItUpButNeverUsesIt) {
    const struct {
        int id;
        const char* pickSound;
        const char* useSound;
        bool fades;
    } rows[] = {
        {2, "PickTowelMusic", "UseBathFlowerMusic", false},
        {6, "PickRazorMusic", "UseRazorMusic", false},
        {10, "PickOintmentMusic", "UseOintmentMusic", true},
        {11, "PickAfterShaveMusic", "UseAfterShaveMusic", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("tool " + std::to_string(row.id));
        GameLayer* layer = makeLayer();
        ASSERT_NE(layer, nullptr);
        People* people = layer->getPeople();
        Tool* t = tool(layer, row.id);
        showPage(layer, t->page);
        m_audio->clear();
        began(onTool(t));
        ended(onTool(t));
        EXPECT_EQ(played(row.pickSound), 1);
        EXPECT_EQ(played(row.useSound) + played("UseRazorBreadMusic"), 0);
        EXPECT_FALSE(layer->getService()->isRunning());
        EXPECT_EQ(people->ointmentLayer->getSprite()->getNumberOfRunningActions() > 0, row.fades);
        EXPECT_EQ(people->afterShaveLayer->getSprite()->getNumberOfRunningActions() > 0, row.fades);
        layer->removeFromParent();
    }
}

// After the ointment was used, a touch beside every tool picks nothing, its moves do nothing,
// and its end repeats the ointment's release: its sound stops and the salves fade again.
TEST_F(GroomTest, ATouchOutsideEveryToolOnlyRepeatsTheLastRelease) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    People* people = layer->getPeople();
    const Vec2 finger = pickAndDrag(layer, 10, {kFaceProbe, kFaceProbe + Vec2(20, 0)});
    ended(finger);
    advance(0.6);
    ASSERT_EQ(people->ointmentLayer->getSprite()->getNumberOfRunningActions(), 0u);
    fill(people->ointmentLayer);
    const std::string stopOintment = stopOfLast("UseOintmentMusic");
    ASSERT_FALSE(stopOintment.empty());
    m_audio->clear();

    began(Vec2(384, 700));
    EXPECT_EQ(layer->getHeldImage(), nullptr);
    EXPECT_TRUE(m_audio->lines().empty()) << "nothing is picked up, nothing sounds";
    const Vec2 lastPoint = people->lastPoint;
    moved(Vec2(300, 600));
    moved(Vec2(250, 500));
    EXPECT_EQ(people->lastPoint, lastPoint) << "no draw operation";
    EXPECT_EQ(alphaAt(people->ointmentLayer, Vec2(300, 520)), 255);
    EXPECT_FALSE(layer->getService()->isRunning());
    ended(Vec2(250, 500));

    EXPECT_TRUE(hasLine(stopOintment)) << "the ointment's sound is stopped again";
    EXPECT_EQ(played("UseOintmentMusic"), 0);
    EXPECT_GT(people->ointmentLayer->getSprite()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(layer->getSelectedTool(), tool(layer, 10));
}

// The shower head's picture stops with its bottom at y = 0, and the stored finger follows the
// picture: coming back down moves it only by the part below that stored point.
TEST_F(GroomTest, TheShowerHeadNeverRisesAboveTheLayerBottom) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    Tool* shower = tool(layer, 3);
    Vec2 finger = onTool(shower);
    began(finger);
    engine::Sprite* held = layer->getHeldImage();
    const float startY = held->getPosition().y;
    ASSERT_LT(startY, 0);
    moved(finger + Vec2(10, -startY + 200));
    EXPECT_FLOAT_EQ(held->getPosition().y, 0);
    EXPECT_FLOAT_EQ(held->getPosition().x, shower->getPosition().x + 12.5f + 10);
    EXPECT_FLOAT_EQ(layer->getLastPoint().y, finger.y - startY);
    // 200 of this move's 250 only bring the finger back to the stored point.
    moved(finger + Vec2(10, -startY - 50));
    EXPECT_FLOAT_EQ(held->getPosition().y, -50);
    ended(finger);
}

TEST_F(GroomTest, ComingBackWithAModelKeepsItsPaintAndResetsTheTray) {
    GameLayer* first = makeLayer(2);
    ASSERT_NE(first, nullptr);
    People* people = first->getPeople();
    fill(people->foamLayer);
    // Dress-up holds the model meanwhile.
    engine::Node* dressUp = engine::Node::create();
    m_scene->addChild(dressUp);
    people->retain();
    people->removeFromParent();
    dressUp->addChild(people);
    people->release();
    first->removeFromParent();
    advance(0.1);
    people->runAction(engine::DelayTime::create(60));
    cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
    audio->musicEnabled = true;
    Common::shareCommon()->menuMusicPlaying = true;
    m_audio->clear();

    GameLayer* back = GameLayer::create(people);
    audio->musicEnabled = false;
    ASSERT_NE(back, nullptr);
    // The track of the grooming scene is still playing from before dress-up.
    EXPECT_TRUE(m_audio->lines().empty()) << m_audio->lines().front();
    EXPECT_TRUE(Common::shareCommon()->menuMusicPlaying);
    Common::shareCommon()->menuMusicPlaying = false;  // as the first layer left it
    EXPECT_EQ(people->getParent(), dressUp) << "not taken before entering";
    tool(back, 6)->setPosition(tool(back, 6)->getPosition().x, 400);
    m_scene->addChild(back);

    EXPECT_EQ(people->getParent(), back);
    EXPECT_EQ(people->getNumberOfRunningActions(), 0u) << "taken over with clean-up";
    EXPECT_EQ(people->getLocalZOrder(), 0);
    EXPECT_EQ(people->getPosition(), Vec2(384, 0));
    EXPECT_EQ(people->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(alphaAt(people->foamLayer, kFaceProbe), 255);
    EXPECT_EQ(back->page, 1) << "a fresh tray";
    for (const auto& t : back->getTools()) {
        EXPECT_FLOAT_EQ(t->getPosition().y, t->toolId == 3 ? 100 : 110) << t->toolId;
    }
    testsupport::ExpectedErrors expectedErrors({"no model to groom"});
    EXPECT_EQ(GameLayer::create(nullptr), nullptr);
}

TEST_F(GroomTest, ANewLayerStartsItsTrackAndHoldsTheSprayFramesWhileItLives) {
    cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
    audio->musicEnabled = true;
    Common::shareCommon()->menuMusicPlaying = true;
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    GameLayer* layer = makeLayer();
    audio->musicEnabled = false;
    ASSERT_NE(layer, nullptr);

    EXPECT_TRUE(
        hasLine("playBackgroundMusic Music/" + audio->fileForSoundName("BGMMusic") + " loop"));
    EXPECT_FALSE(Common::shareCommon()->menuMusicPlaying) << "the home menu restarts its own";
    EXPECT_EQ(layer->getTouchPriority(), -1);
    EXPECT_FALSE(layer->isSwallowsTouches());
    People* people = layer->getPeople();
    EXPECT_EQ(people->getParent(), layer);
    EXPECT_EQ(people->getPosition(), Vec2(384, 0));
    engine::Sprite* plate = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (showsPicture(sprite, "plate.png")) {
            plate = sprite;
        }
    }
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getLocalZOrder(), 1);
    EXPECT_EQ(plate->getPosition(), Vec2(385, 97));
    EXPECT_NE(frames.getSpriteFrameByName("spray_water_1.png"), nullptr);

    // A newer grooming layer built while this one is still alive keeps the frames when this
    // one goes.
    GameLayer* newer = makeLayer();
    ASSERT_NE(newer, nullptr);
    layer->removeFromParent();
    advance(0.1);
    EXPECT_NE(frames.getSpriteFrameByName("spray_water_1.png"), nullptr);
    newer->removeFromParent();
    advance(0.1);
    testsupport::ExpectedErrors expectedErrors({"no sprite frame named \"spray_water_1.png\""});
    EXPECT_EQ(frames.getSpriteFrameByName("spray_water_1.png"), nullptr);
}
