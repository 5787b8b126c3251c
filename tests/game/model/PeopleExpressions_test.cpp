#include "Classes/COM/Eye.h"
#include "Classes/COM/Mouth.h"
#include "ModelFixture.h"

using engine::Vec2;

namespace {

const Vec2 kMouthAtRest(383, 516);
const Vec2 kMouthInExpression(382, 538);

struct Face {
    int eyeState;
    bool eyesVisible;
    int mouthState;
    Vec2 mouthPosition;
};

void expectFace(People* people, const Face& face) {
    EXPECT_EQ(people->eye->state, face.eyeState);
    EXPECT_EQ(people->eye->isVisible(), face.eyesVisible);
    EXPECT_EQ(people->mouth->state, face.mouthState);
    EXPECT_EQ(people->mouth->getPosition(), face.mouthPosition);
}

}  // namespace

TEST_F(ModelTest, SecondPainFaceDoesNotPostponeTheFirstReturn) {
    People* people = makePeople(1);
    people->playMouthAnimation(kMouthPain);
    expectFace(people, {kEyeNormal, false, kMouthPain, kMouthInExpression});
    EXPECT_EQ(people->mouth->displaySprite->getTexture(),
              engine::TextureCache::getInstance().addImage("w_pain.png"));
    advance(0.3);
    people->playMouthAnimation(kMouthPain);
    advance(0.25);  // 0.55 s: the first face's return has come
    expectFace(people, {kEyeNormal, true, kMouthNormal, kMouthAtRest});
    advance(0.3);  // 0.85 s: the second return restores again
    expectFace(people, {kEyeNormal, true, kMouthNormal, kMouthAtRest});
    EXPECT_EQ(people->getNumberOfRunningActions(), 0u);
}

TEST_F(ModelTest, SmileHoldsForOneSecond) {
    People* people = makePeople(2);
    people->playMouthAnimation(kMouthSmile);
    advance(0.9);
    expectFace(people, {kEyeNormal, false, kMouthSmile, kMouthInExpression});
    advance(0.2);
    expectFace(people, {kEyeNormal, true, kMouthNormal, kMouthAtRest});
}

TEST_F(ModelTest, EyesChangeHiddenDuringAMouthExpression) {
    People* people = makePeople(3);
    // The eyes return before the smile does: the change is never seen.
    people->playMouthAnimation(kMouthSmile);
    advance(0.1);
    people->playEyeAnimation(kEyeL);
    expectFace(people, {kEyeL, false, kMouthSmile, kMouthInExpression});
    advance(0.55);
    expectFace(people, {kEyeNormal, false, kMouthSmile, kMouthInExpression});
    advance(0.4);
    expectFace(people, {kEyeNormal, true, kMouthNormal, kMouthAtRest});

    // The pain face returns first: the changed eyes show until their own return.
    people->playMouthAnimation(kMouthPain);
    advance(0.2);
    people->playEyeAnimation(kEyeR);
    advance(0.35);
    expectFace(people, {kEyeR, true, kMouthNormal, kMouthAtRest});
    advance(0.2);
    expectFace(people, {kEyeNormal, true, kMouthNormal, kMouthAtRest});

    // Shown eyes stay until they are told to return.
    people->showEyeAnimation(kEyeC);
    advance(2.0);
    EXPECT_EQ(people->eye->state, kEyeC);
    people->resumeEyeToNormal();
    EXPECT_EQ(people->eye->state, kEyeNormal);
}

// Steps in 5 s ticks, looking 0.1 s after each; returns the first tick that smiled, 0 if none
// within `ticks`.
static int firstSmilingTick(People* people, int ticks, void (*advanceBy)(double)) {
    advanceBy(0.1);
    for (int tick = 1; tick <= ticks; ++tick) {
        advanceBy(5.0);
        if (people->mouth->state == kMouthSmile) {
            return tick;
        }
    }
    return 0;
}

TEST_F(ModelTest, IdleSmileComesBetweenTheTenthAndNineteenthTick) {
    for (uint64_t seed : {1u, 7u, 2024u, 99991u}) {
        SCOPED_TRACE(seed);
        engine::Random::shared().setSeed(seed);
        People* people = makePeople(1);
        const int tick = firstSmilingTick(people, 20, advance);
        EXPECT_GE(tick, 10);
        EXPECT_LE(tick, 19);
        people->removeFromParent();
    }
}

TEST_F(ModelTest, IdleSmileNeverComesAfterTheModelChangedParents) {
    People* people = makePeople(1);
    advance(12.0);
    engine::RefPtr<People> keep(people);
    people->removeFromParentAndCleanup(true);
    engine::Node* nextScreen = engine::Node::create();
    m_scene->addChild(nextScreen);
    nextScreen->addChild(people);
    EXPECT_EQ(firstSmilingTick(people, 25, advance), 0);
}

TEST_F(ModelTest, IdleTickSmilesOnlyWhenTheCountPassesTheDrawPlusEight) {
    People* people = makePeople(1);
    // Draws run 0..9: a count of 8 never passes r + 8 and a count of 18 always does; the tick
    // that smiles starts the count again.
    for (int draw = 0; draw < 40; ++draw) {
        people->idleTicks = 8;
        people->updateService();
        EXPECT_EQ(people->idleTicks, 9);
        EXPECT_EQ(people->mouth->state, kMouthNormal);
        people->idleTicks = 18;
        people->updateService();
        EXPECT_EQ(people->idleTicks, 0);
        EXPECT_EQ(people->mouth->state, kMouthSmile);
        people->mouthResumeToNormal();
    }
}
