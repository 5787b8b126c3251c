/*
 * Checks when a razor or shaver hurts the man. A stroke starts with startRemoveBeard or
 * startRemoveBeard2, and each draw call then tests the tool's tip against two rectangles, spots
 * for the razor and cuts for the shaver. A hit plays an ouch sound, pulls a pain face and sets the
 * caller's flag for that area, which silences it until the flag is cleared. The tests work in
 * model space and convert to world points just before each call.
 */
#include <string>

#include "Classes/COM/Mouth.h"
#include "ModelFixture.h"

using engine::Vec2;

namespace {

// Offsets from the point passed to the draw call to the tool's tip. Subtracting one from a wanted
// tip gives the point to pass: a razor tip at (300, 500) needs (338, 409).
const Vec2 kRazorTip(-38, 91);
const Vec2 kShaverTip(-25, 84);

}  // namespace

class ModelHurtTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        people = makePeople(1);
    }
    // A razor move that puts the blade's tip at a model-space point.
    void razorTo(Vec2 tip) { people->drawRemoveBeard(world(tip) - kRazorTip, &hurt1, &hurt2); }
    // Clearing the flags is what lets an area hurt again; the start call does not receive them.
    void newStroke(Vec2 at) {
        hurt1 = hurt2 = 0;
        people->startRemoveBeard(world(at));
    }
    // Each pain face runs its own timed return on the model: the number of faces pulled in the
    // last half second.
    size_t painFaces() const { return people->getNumberOfRunningActions(); }

    People* people = nullptr;
    // Passed by address to the draw calls, which read them to stay quiet and set them to 1 on a
    // hit.
    int hurt1 = 0, hurt2 = 0;
};

TEST_F(ModelHurtTest, HitRectanglesStartAtTheLayerPositionAndIncludeTheirEdges) {
    struct Case {
        const char* name;
        bool shaver;
        Vec2 tip;
        int hurt1, hurt2;
    };
    // A rectangle begins at its layer's position, although the picture is centred there. Spot 1
    // covers x 261 to 381 and y 442 to 562, so a tip at (230, 470) touches the picture but misses
    // the rectangle.
    const Case cases[] = {
        {"razor at spot 1's corner", false, {261, 442}, 1, 0},
        {"razor just left of it", false, {260.9f, 442}, 0, 0},
        {"razor just below it", false, {300, 441.9f}, 0, 0},
        {"razor at the far corner", false, {381, 562}, 1, 0},
        {"razor just past it", false, {381.1f, 562}, 0, 0},
        {"razor at spot 2", false, {512, 437}, 0, 1},
        {"razor on the spot picture left of the centre", false, {230, 470}, 0, 0},
        {"razor at cut 1: not a razor area", false, {475, 405}, 0, 0},
        {"shaver at cut 1", true, {475, 405}, 1, 0},
        {"shaver at cut 2's far corner", true, {362, 572}, 0, 1},
        {"shaver just left of cut 2", true, {241.9f, 452}, 0, 0},
    };
    int ouchesBefore = ouches();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hurt1 = hurt2 = 0;
        if (c.shaver) {
            people->startRemoveBeard2(world(c.tip) - kShaverTip);
            people->drawRemoveBeard2(world(c.tip) - kShaverTip, &hurt1, &hurt2);
        } else {
            people->startRemoveBeard(world(c.tip) - kRazorTip);
            razorTo(c.tip);
        }
        EXPECT_EQ(hurt1, c.hurt1);
        EXPECT_EQ(hurt2, c.hurt2);
        const int hurts = c.hurt1 + c.hurt2;
        EXPECT_EQ(ouches() - ouchesBefore, hurts);
        ouchesBefore = ouches();
        if (hurts > 0) {
            EXPECT_EQ(people->mouth->state, kMouthPain);
            // Longer than the half second a pain face lasts, so the next case starts with a normal
            // mouth.
            advance(0.6);
        }
        EXPECT_EQ(people->mouth->state, kMouthNormal);
    }
}

TEST_F(ModelHurtTest, AnAreaHurtsOncePerStroke) {
    newStroke({300, 300});
    // The first, third and fifth tips lie inside spot 1's rectangle and the others outside it.
    // Leaving and coming back within a stroke must not hurt again.
    for (const Vec2 tip :
         {Vec2(300, 500), Vec2(200, 500), Vec2(300, 520), Vec2(200, 300), Vec2(350, 450)}) {
        razorTo(tip);
    }
    EXPECT_EQ(ouches(), 1);
    EXPECT_EQ(painFaces(), 1u);
    EXPECT_EQ(hurt1, 1);
    EXPECT_EQ(hurt2, 0);

    newStroke({300, 300});
    razorTo({300, 500});
    EXPECT_EQ(ouches(), 2);
    // No time has passed since the first stroke, so its timed return is still running beside the
    // new one.
    EXPECT_EQ(painFaces(), 2u);

    // Flags the caller already set keep an area quiet.
    hurt1 = hurt2 = 1;
    razorTo({300, 500});
    razorTo({550, 500});
    EXPECT_EQ(ouches(), 2);
}

TEST_F(ModelHurtTest, OuchSoundsRunFromOneToSeven) {
    // If the draws are even, one given sound is missed sixty times in a row with a chance of
    // (6/7)^60, about 1 in 10,000.
    for (int stroke = 0; stroke < 60; ++stroke) {
        newStroke({300, 300});
        razorTo({300, 500});
    }
    EXPECT_EQ(ouches(), 60) << "every hurt plays one of the seven";
    for (int n = 1; n <= 7; ++n) {
        EXPECT_GT(effectsPlayed({"Ouch" + std::to_string(n) + "Music"}), 0) << n;
    }
}

TEST_F(ModelHurtTest, OneMoveInBothRectanglesHurtsTwice) {
    // The delivered spot pictures are too small for their rectangles to meet; a wider first
    // target image (the rectangle takes its size) makes them overlap around (550, 500).
    people->spotImage1 = engine::Sprite::create("beard_m_01.png");
    newStroke({550, 400});
    // The tip is 289 units right of spot 1's corner and 58 above it, so the new picture must be at
    // least that large for the first flag to be set.
    razorTo({550, 500});
    EXPECT_EQ(hurt1, 1);
    EXPECT_EQ(hurt2, 1);
    EXPECT_EQ(ouches(), 2);
    EXPECT_EQ(painFaces(), 2u);
    EXPECT_EQ(people->mouth->state, kMouthPain);
}

TEST_F(ModelHurtTest, BeardAreaIgnoresWhatWasShaved) {
    struct Case {
        Vec2 model;
        bool inside;
    };
    // The area is centred on (376, 460) and reaches 220 units sideways and 180 up and down, edges
    // included: x 156 to 596, y 280 to 640.
    const Case cases[] = {{{376, 460}, true},
                          {{156, 280}, true},
                          {{596, 640}, true},
                          {{155.9f, 460}, false},
                          {{376, 640.1f}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(people->isInBeardArea(world(c.model)), c.inside)
            << c.model.x << ", " << c.model.y;
    }
    // Both layers are made fully transparent. The centre must still count, since the answer comes
    // from the area's bounds and not from the pixels left in it.
    people->beardLayer1->clear(0, 0, 0, 0);
    people->beardLayer2->clear(0, 0, 0, 0);
    EXPECT_TRUE(people->isInBeardArea(world({376, 460})));
}
