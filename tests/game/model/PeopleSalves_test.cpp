/*
 * Checks the two healing salves: ointment, which removes cuts, and after-shave, which removes red
 * spots. The tests first make a wound with the shaver or razor, then draw a salve stroke and read
 * the layers' pixels. Ointment heals during the draw call, while after-shave heals in a delayed
 * pass that uses the brush mode in force when it runs. fadeUnguentAndShaveAfter fades both layers
 * over half a second, and the end of either fade clears both. A stroke needs its start call first,
 * because the draw call works from the point stored there.
 */
#include "Classes/scribble/Scribble.h"
#include "ModelFixture.h"

using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

namespace {

// Each offset leads from the point passed to a draw call to the tool's tip. The helpers subtract
// it, so an ointment tip at (503, 424) needs the point (503, 504).
const Vec2 kOintmentTip(0, -80);
const Vec2 kAfterShaveTip(-43, 101);
const Vec2 kRazorTip(-38, 91);
const Vec2 kShaverTip(-25, 84);
// The probes must be opaque in both pictures: the wound has to be visible before healing, and the
// salve has to leave paint at the same place.
const Vec2 kOnCut1(503, 424);   // opaque in cut_01.png and yaogao.png
const Vec2 kOnSpot1(294, 468);  // opaque in red_spot_01.png and shave_after.png

}  // namespace

class ModelSalveTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        people = makePeople(1);
        // These sprites belong to the layers and carry the fade's opacity, tint and running
        // action. The pointers are valid as long as the model is.
        ointment = people->ointmentLayer->getSprite();
        afterShave = people->afterShaveLayer->getSprite();
    }
    void shaveWithCutAt(Vec2 tip) {
        // Flags already set to 1 keep the hurt areas quiet, so the stroke leaves a cut without a
        // sound or a pain face.
        int hurt1 = 1, hurt2 = 1;
        // Starts 20 units above the target and then moves down onto it, giving the stroke a
        // length.
        people->startRemoveBeard2(world(tip - kShaverTip + Vec2(0, 20)));
        people->drawRemoveBeard2(world(tip - kShaverTip), &hurt1, &hurt2);
    }
    // The razor's counterpart of shaveWithCutAt: it leaves red spots, where the shaver leaves
    // cuts.
    void razorWithSpotAt(Vec2 tip) {
        int hurt1 = 1, hurt2 = 1;
        people->startRemoveBeard(world(tip - kRazorTip + Vec2(0, 20)));
        people->drawRemoveBeard(world(tip - kRazorTip), &hurt1, &hurt2);
    }
    // An ointment stroke whose first stamp lands on the point.
    void ointmentOver(Vec2 point) {
        people->startMoveUnguent(world(point - kOintmentTip + Vec2(30, 0)));
        people->drawUnguent(world(point - kOintmentTip));
    }
    void expectRestored(Sprite* sprite) {
        EXPECT_EQ(sprite->getOpacity(), 255);
        // One stored colour serves both sprites, so the after-shave sprite is also checked against
        // ointmentColor.
        EXPECT_EQ(sprite->getColor(), people->ointmentColor);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }

    People* people = nullptr;
    Sprite* ointment = nullptr;
    Sprite* afterShave = nullptr;
};

TEST_F(ModelSalveTest, OintmentHealsCutsAndBothSalvesFadeAfterRelease) {
    shaveWithCutAt(kOnCut1);
    ASSERT_GT(alphaAt(people->cutLayer1, kOnCut1), 0);
    // Filling the layer directly gives the after-shave something to fade without a stroke, whose
    // delayed pass would run into the fade.
    fill(people->afterShaveLayer);

    ointmentOver(kOnCut1);
    EXPECT_EQ(alphaAt(people->cutLayer1, kOnCut1), 0);
    EXPECT_GT(alphaAt(people->ointmentLayer, kOnCut1), 0);

    people->fadeUnguentAndShaveAfter();
    // Half of the fade has passed, so opacity should be near 127. The wide bounds of 60 and 200
    // allow for uneven time steps.
    advance(0.25);
    for (Sprite* sprite : {ointment, afterShave}) {
        EXPECT_GT(sprite->getOpacity(), 60);
        EXPECT_LT(sprite->getOpacity(), 200);
        EXPECT_LT(sprite->getColor().r, 200) << "tinting toward black";
    }
    EXPECT_GT(alphaAt(people->ointmentLayer, kOnCut1), 0) << "still there while fading";
    // 0.55 s in total, just past the end of the fade, when the layers are cleared and the sprites
    // get their opacity and colour back.
    advance(0.3);
    EXPECT_EQ(alphaAt(people->ointmentLayer, kOnCut1), 0);
    EXPECT_EQ(alphaAt(people->afterShaveLayer, {376, 460}), 0);
    EXPECT_FALSE(people->ointmentLayer->holdsSomething());
    EXPECT_FALSE(people->afterShaveLayer->holdsSomething());
    expectRestored(ointment);
    expectRestored(afterShave);
    EXPECT_EQ(alphaAt(people->cutLayer1, kOnCut1), 0) << "healed cuts stay healed";
}

TEST_F(ModelSalveTest, NewOintmentStrokeDuringTheFadeEndsOnlyTheOintmentFade) {
    ointmentOver(kOnCut1);
    fill(people->afterShaveLayer);
    people->fadeUnguentAndShaveAfter();
    advance(0.2);

    // Starting a stroke ends the running ointment fade at once. That clears both layers, yet the
    // after-shave sprite's own action keeps running.
    people->startMoveUnguent(world(kOnCut1 - kOintmentTip));
    expectRestored(ointment);
    EXPECT_EQ(alphaAt(people->ointmentLayer, kOnCut1), 0);
    EXPECT_EQ(alphaAt(people->afterShaveLayer, {376, 460}), 0);
    EXPECT_EQ(afterShave->getNumberOfRunningActions(), 1u) << "the after-shave fade runs on";

    people->drawUnguent(world(kOnCut1 - kOintmentTip + Vec2(30, 0)));
    EXPECT_GT(alphaAt(people->ointmentLayer, kOnCut1 + Vec2(30, 0)), 0);
    // Brings the time since the fade began to 0.55 s, so the remaining after-shave fade reaches
    // its end.
    advance(0.35);
    // The after-shave fade's end clears both layers, the new ointment too.
    EXPECT_EQ(alphaAt(people->ointmentLayer, kOnCut1 + Vec2(30, 0)), 0);
    expectRestored(afterShave);
}

TEST_F(ModelSalveTest, AfterShaveTakesRedSpotsAwayUnlessAPaintingToolFollowsQuickly) {
    struct Case {
        const char* name;
        bool foamRightAfter;  // picked up within 0.2 s of the after-shave move
        bool spotAfter;
    };
    for (const Case c : {Case{"after-shave alone erases", false, false},
                         Case{"foam within 0.2 s paints back", true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty spot layer. In the second case no spot is drawn, so any
        // red found later was painted by the delayed pass.
        people->spotLayer1->clear(0, 0, 0, 0);
        if (!c.spotAfter) {
            razorWithSpotAt(kOnSpot1);
            ASSERT_GT(alphaAt(people->spotLayer1, kOnSpot1), 0);
        }
        people->startShaveAfter(world(kOnSpot1 - kAfterShaveTip + Vec2(40, 0)));
        people->drawShaveAfter(world(kOnSpot1 - kAfterShaveTip));
        EXPECT_GT(alphaAt(people->afterShaveLayer, kOnSpot1), 0);
        if (c.foamRightAfter) {
            advance(0.1);
            // Picking up foam switches to painting 0.1 s after the after-shave move. The pass due
            // at 0.2 s then paints the spot picture where it would have erased it.
            people->startAddForm(world({376, 300}));
        }
        advance(0.3);
        EXPECT_EQ(alphaAt(people->spotLayer1, kOnSpot1) > 0, c.spotAfter);
        if (c.spotAfter) {
            // Converts the model point to the layer's own pixel, which has the same coordinates in
            // the spot picture, so the two colours can be compared.
            const Vec2 p = canvasPoint(people->spotLayer1, kOnSpot1);
            EXPECT_TRUE(modeltest::sameColour(layerAt(people->spotLayer1, kOnSpot1),
                                              picture("red_spot_01.png").at(int(p.x), int(p.y)),
                                              2));
        }
    }
}

TEST_F(ModelSalveTest, EnteringDressUpWipesBothSalves) {
    ointmentOver(kOnCut1);
    fill(people->afterShaveLayer);
    people->fadeUnguentAndShaveAfter();
    advance(0.1);
    // The two start calls with no draw after them are enough: each ends its own salve's fade and
    // restores its sprite.
    people->startMoveUnguent({0, 0});
    people->startShaveAfter({0, 0});
    EXPECT_EQ(alphaAt(people->ointmentLayer, kOnCut1), 0);
    EXPECT_EQ(alphaAt(people->afterShaveLayer, {376, 460}), 0);
    expectRestored(ointment);
    expectRestored(afterShave);
    EXPECT_EQ(people->lastPoint, Vec2(0, 0));
    EXPECT_EQ(people->scribble1->getBrushType(), kScribbleBrushErase);
    EXPECT_EQ(people->scribble2->getBrushType(), kScribbleBrushPaint);
}

TEST_F(ModelSalveTest, EachSalveHealsBothOfItsAreas) {
    struct Area {
        const char* name;
        bool ointment;  // heals cuts; the after-shave heals red spots
        Vec2 point;     // on the area's picture
        RenderTexture* layer;
    };
    const Area areas[] = {
        {"ointment, cut 1", true, kOnCut1, people->cutLayer1},
        {"ointment, cut 2", true, {270, 476}, people->cutLayer2},
        {"after-shave, spot 1", false, kOnSpot1, people->spotLayer1},
        {"after-shave, spot 2", false, {535, 472}, people->spotLayer2},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.name);
        if (a.ointment) {
            shaveWithCutAt(a.point);
        } else {
            razorWithSpotAt(a.point);
        }
        ASSERT_GT(alphaAt(a.layer, a.point), 0);
        if (a.ointment) {
            ointmentOver(a.point);
        } else {
            people->startShaveAfter(world(a.point - kAfterShaveTip + Vec2(40, 0)));
            people->drawShaveAfter(world(a.point - kAfterShaveTip));
        }
        // The after-shave erases only in its delayed pass 0.2 s later. The ointment has already
        // healed by now and does not need the wait.
        advance(0.3);
        EXPECT_EQ(alphaAt(a.layer, a.point), 0);
    }
}

TEST_F(ModelSalveTest, DelayedSpotPassFollowsTheAfterShaveSegment) {
    // The segment runs from the tip to the previous reference point, here at right angles to
    // the line from the tip to the new reference point; a probe 43 units along it is beyond
    // the 32-unit brush's reach from that line.
    const Vec2 tip(265, 460);
    const Vec2 probe = tip + Vec2(40, 17);
    const Vec2 c = canvasPoint(people->spotLayer1, probe);
    // Texels below alpha 26 are never painted, so a faint probe would stay empty even if the pass
    // took the right path.
    ASSERT_GE(picture("red_spot_01.png").at(int(c.x), int(c.y)).a, 26);
    people->startShaveAfter(world(tip + Vec2(50, 21)));
    // The point passed is (308, 359), so the line from the tip to it runs along (43, -101).
    // Against the probe's (40, 17) the dot product is 3, practically a right angle.
    people->drawShaveAfter(world(tip - kAfterShaveTip));
    advance(0.1);
    // With the painting brush active, the delayed pass leaves a mark on the empty spot layer. An
    // erasing pass would leave nothing to measure.
    people->startAddForm(world({376, 300}));
    advance(0.2);
    EXPECT_GT(alphaAt(people->spotLayer1, probe), 0);
}

TEST_F(ModelSalveTest, SalvesPaintFromTheTipBackToThePreviousPoint) {
    struct Salve {
        const char* name;
        Vec2 tipOffset;
        RenderTexture* layer;
        const char* file;
    };
    const Salve salves[] = {
        {"ointment", kOintmentTip, people->ointmentLayer, "yaogao.png"},
        {"after-shave", kAfterShaveTip, people->afterShaveLayer, "shave_after.png"},
    };
    // The tip lands at (300, 460) with the previous point 120 units to its right.
    const Vec2 tip(300, 460), previous(420, 460);
    const Vec2 onSegment(400, 460);
    for (const Salve& s : salves) {
        SCOPED_TRACE(s.name);
        const Vec2 reference = tip - s.tipOffset;
        // On the line from the tip to the reference point, 70 units from the segment.
        const Vec2 offSegment = tip + (reference - tip) * (70.0f / s.tipOffset.length());
        for (const Vec2 probe : {onSegment, offSegment}) {
            const Vec2 c = canvasPoint(s.layer, probe);
            // Both probes must be visible in the salve's picture. Otherwise an alpha of zero off
            // the segment could come from the picture and not from the path.
            ASSERT_GE(picture(s.file).at(int(c.x), int(c.y)).a, 26);
        }
        if (s.layer == people->ointmentLayer) {
            people->startMoveUnguent(world(previous));
            people->drawUnguent(world(reference));
        } else {
            people->startShaveAfter(world(previous));
            people->drawShaveAfter(world(reference));
        }
        EXPECT_GT(alphaAt(s.layer, onSegment), 0);
        EXPECT_EQ(alphaAt(s.layer, offSegment), 0);
    }
}
