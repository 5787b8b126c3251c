#include <string>
#include <vector>

#include "Classes/COM/Mouth.h"
#include "Classes/scribble/Scribble.h"
#include "ModelFixture.h"
#include "engine/render/Texture2D.h"

using engine::RenderTexture;
using engine::Vec2;

namespace {

// Where every face target (beard, foam, bubbles, ointment, after-shave) is opaque.
const Vec2 kFaceProbe(340, 470);
const Vec2 kRazorTip(-38, 91);
const Vec2 kShaverTip(-25, 84);

}  // namespace

class ModelStrokeTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        people = makePeople(1);
    }
    // The picture of a layer is opaque at a model point: a guard on the probes chosen here.
    void assertOpaque(RenderTexture* layer, const std::string& file, Vec2 model) {
        const Vec2 c = canvasPoint(layer, model);
        ASSERT_GE(picture(file).at(int(c.x), int(c.y)).a, 26) << file << " at the probe";
    }
    // Every painted pixel of the layer is the picture's own pixel, and nothing is painted where the
    // picture is under the 0.1 threshold. Returns the number of painted pixels.
    int painted(RenderTexture* layer, const std::string& file) {
        const Pixels canvas = read(layer);
        const Pixels source = picture(file);
        int painted = 0, outside = 0, wrong = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const engine::Color4B got = canvas.at(x, y);
                if (got.a == 0) {
                    continue;
                }
                ++painted;
                if (source.at(x, y).a < 26) {
                    ++outside;
                } else if (!modeltest::sameColour(got, source.at(x, y), 2)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(outside, 0) << file << ": painted where the picture is transparent";
        EXPECT_EQ(wrong, 0) << file << ": painted pixels are not the picture's";
        return painted;
    }
    People* people = nullptr;
};

TEST_F(ModelStrokeTest, ErasingToolsClearTheirOwnLayersOnly) {
    struct Tool {
        const char* name;
        void (*start)(People*, Vec2);
        void (*draw)(People*, Vec2);  // null for the beard tools
        int beardTool;                // 0, or 1 razor / 2 shaver
        Vec2 firstStampFromTip;       // the first stamp relative to the drawn reference point
        bool fromPickUpPoint;         // the first stamp is at the pick-up point instead
        const char* cleared;          // layers: b bubbles, f foam, o ointment, a after-shave,
                                      // 1 beard 1, 2 beard 2
    };
    const Tool tools[] = {
        {"towel 1",
         [](People* p, Vec2 v) { p->startRemoveBubble(v); },
         [](People* p, Vec2 v) { p->drawRemoveUngentAndShave(v); },
         0,
         {},
         false,
         "b"},
        {"towel 9",
         [](People* p, Vec2 v) { p->startRemoveBubble(v); },
         [](People* p, Vec2 v) { p->drawRemoveAllTypesBubble(v); },
         0,
         {},
         false,
         "bf"},
        {"shower head",
         [](People* p, Vec2 v) { p->startWaterRemoveBubble(v); },
         [](People* p, Vec2 v) { p->drawWaterRemoveBubble(v); },
         0,
         {},
         true,
         "boa"},
        {"razor", [](People* p, Vec2 v) { p->startRemoveBeard(v); }, nullptr, 1, kRazorTip, false,
         "f1"},
        {"shaver", [](People* p, Vec2 v) { p->startRemoveBeard2(v); }, nullptr, 2, kShaverTip,
         false, "f12"},
    };
    struct Layer {
        char key;
        RenderTexture* layer;
        const char* file;
    };
    const Layer layers[] = {
        {'b', people->bubbleLayer, "hubble_hubble.png"},
        {'f', people->foamLayer, "foam.png"},
        {'o', people->ointmentLayer, "yaogao.png"},
        {'a', people->afterShaveLayer, "shave_after.png"},
        {'1', people->beardLayer1, "beard_m_01.png"},
        {'2', people->beardLayer2, "beard_m_02.png"},
    };
    for (const Layer& l : layers) {
        assertOpaque(l.layer, l.file, kFaceProbe);
    }
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        for (const Layer& l : layers) {
            fill(l.layer);
        }
        // Picked up and moved 40 units to the right; the probe is where the first stamp lands.
        const Vec2 drawn =
            tool.fromPickUpPoint ? kFaceProbe + Vec2(40, 0) : kFaceProbe - tool.firstStampFromTip;
        const Vec2 pickedUp = drawn - Vec2(40, 0);
        tool.start(people, world(pickedUp));
        int hurt1 = 1, hurt2 = 1;
        if (tool.beardTool == 1) {
            people->drawRemoveBeard(world(drawn), &hurt1, &hurt2);
        } else if (tool.beardTool == 2) {
            people->drawRemoveBeard2(world(drawn), &hurt1, &hurt2);
        } else {
            tool.draw(people, world(drawn));
        }
        EXPECT_EQ(people->lastPoint, world(drawn));
        for (const Layer& l : layers) {
            const bool cleared = std::string(tool.cleared).find(l.key) != std::string::npos;
            EXPECT_EQ(alphaAt(l.layer, kFaceProbe), cleared ? 0 : 255) << l.file;
        }
    }
}

TEST_F(ModelStrokeTest, RazorTakesBeardOneAndLeavesRedSpotsInsideTheirPicture) {
    const Vec2 tip(290, 470);  // over the red-spot picture and the beard
    assertOpaque(people->spotLayer1, "red_spot_01.png", tip);
    const Vec2 pickedUp(390, 470);
    people->startRemoveBeard(world(pickedUp));
    int hurt1 = 0, hurt2 = 0;
    people->drawRemoveBeard(world(tip - kRazorTip), &hurt1, &hurt2);

    // The beard goes along the segment back to the pick-up point; beard layer 2 stays whole.
    for (const Vec2 along : {tip, Vec2(340, 470), Vec2(380, 470)}) {
        EXPECT_EQ(alphaAt(people->beardLayer1, along), 0);
        const Vec2 c = canvasPoint(people->beardLayer2, along);
        EXPECT_TRUE(modeltest::sameColour(layerAt(people->beardLayer2, along),
                                          picture("beard_m_02.png").at(int(c.x), int(c.y)), 2));
    }
    EXPECT_EQ(alphaAt(people->beardLayer1, {520, 400}), 255) << "far from the stroke";

    EXPECT_GT(painted(people->spotLayer1, "red_spot_01.png"), 100);
    EXPECT_GT(alphaAt(people->spotLayer1, tip), 0);
    EXPECT_EQ(painted(people->spotLayer2, "red_spot_02.png"), 0) << "the band never reached it";
}

TEST_F(ModelStrokeTest, ShaverTakesBothBeardsAndLeavesCutsInsideTheirPicture) {
    const Vec2 tip(503, 424);  // over the first cut's picture
    assertOpaque(people->cutLayer1, "cut_01.png", tip);
    people->startRemoveBeard2(world(tip - kShaverTip));
    int hurt1 = 0, hurt2 = 0;
    people->drawRemoveBeard2(world(tip - kShaverTip + Vec2(0, -30)), &hurt1, &hurt2);
    const Vec2 newTip = tip + Vec2(0, -30);
    EXPECT_EQ(alphaAt(people->beardLayer1, newTip), 0);
    EXPECT_EQ(alphaAt(people->beardLayer2, newTip), 0);
    EXPECT_GT(painted(people->cutLayer1, "cut_01.png"), 100);
    EXPECT_EQ(painted(people->cutLayer2, "cut_02.png"), 0);
    EXPECT_EQ(painted(people->spotLayer1, "red_spot_01.png"), 0) << "the shaver leaves no spots";
}

TEST_F(ModelStrokeTest, BladesEraseBackToThePreviousPointOnlyInTheirFirstLayer) {
    // The tip ends at (300, 480), the previous point lies 150 units to its right. The first
    // layer is erased along that line; the others only along the blade, from the tip down to
    // the reference point. Layers: 1 beard 1, 2 beard 2, f foam.
    struct Blade {
        const char* name;
        bool shaver;
        Vec2 tipOffset;
        const char* back;   // cleared on the way back to the previous point
        const char* blade;  // cleared along the blade
    };
    const Blade blades[] = {{"razor", false, kRazorTip, "1", "f"},
                            {"shaver", true, kShaverTip, "2", "1f"}};
    struct Layer {
        char key;
        RenderTexture* layer;
        const char* file;
    };
    const Layer layers[] = {{'1', people->beardLayer1, "beard_m_01.png"},
                            {'2', people->beardLayer2, "beard_m_02.png"},
                            {'f', people->foamLayer, "foam.png"}};
    const Vec2 tip(300, 480), previous(450, 480);
    const Vec2 backProbe(430, 480);
    for (const Blade& b : blades) {
        SCOPED_TRACE(b.name);
        const Vec2 reference = tip - b.tipOffset;
        const Vec2 bladeProbe = tip + (reference - tip) * 0.8f;
        for (const Layer& l : layers) {
            assertOpaque(l.layer, l.file, backProbe);
            assertOpaque(l.layer, l.file, bladeProbe);
            fill(l.layer);
        }
        int hurt1 = 1, hurt2 = 1;
        if (b.shaver) {
            people->startRemoveBeard2(world(previous));
            people->drawRemoveBeard2(world(reference), &hurt1, &hurt2);
        } else {
            people->startRemoveBeard(world(previous));
            people->drawRemoveBeard(world(reference), &hurt1, &hurt2);
        }
        for (const Layer& l : layers) {
            SCOPED_TRACE(l.file);
            const bool back = std::string(b.back).find(l.key) != std::string::npos;
            const bool blade = std::string(b.blade).find(l.key) != std::string::npos;
            EXPECT_EQ(alphaAt(l.layer, backProbe), back ? 0 : 255) << "back";
            EXPECT_EQ(alphaAt(l.layer, bladeProbe), blade ? 0 : 255) << "blade";
        }
    }
}

TEST_F(ModelStrokeTest, EachBladeDamagesBothOfItsAreas) {
    struct Area {
        const char* name;
        bool shaver;
        Vec2 tip;  // on the area's picture
        RenderTexture* layer;
        const char* file;
    };
    const Area areas[] = {
        {"razor, spot 1", false, {294, 468}, people->spotLayer1, "red_spot_01.png"},
        {"razor, spot 2", false, {535, 472}, people->spotLayer2, "red_spot_02.png"},
        {"shaver, cut 1", true, {503, 424}, people->cutLayer1, "cut_01.png"},
        {"shaver, cut 2", true, {270, 476}, people->cutLayer2, "cut_02.png"},
    };
    for (const Area& a : areas) {
        SCOPED_TRACE(a.name);
        assertOpaque(a.layer, a.file, a.tip);
        for (const Area& other : areas) {
            other.layer->clear(0, 0, 0, 0);
        }
        const Vec2 reference = a.tip - (a.shaver ? kShaverTip : kRazorTip);
        int hurt1 = 1, hurt2 = 1;
        if (a.shaver) {
            people->startRemoveBeard2(world(reference + Vec2(0, 20)));
            people->drawRemoveBeard2(world(reference), &hurt1, &hurt2);
        } else {
            people->startRemoveBeard(world(reference + Vec2(0, 20)));
            people->drawRemoveBeard(world(reference), &hurt1, &hurt2);
        }
        for (const Area& other : areas) {
            const int pixels = painted(other.layer, other.file);
            if (other.layer == a.layer) {
                EXPECT_GT(pixels, 100) << other.name;
            } else {
                EXPECT_EQ(pixels, 0) << other.name;
            }
        }
    }
}

TEST_F(ModelStrokeTest, BathFlowerAndFoamPaintFromWhereTheyAre) {
    // Bubbles along the path from the pick-up point on.
    const Vec2 pickedUp(300, 480), moved(420, 480);
    people->startDrawBubble(world(pickedUp));
    people->drawHubble(world(moved));
    for (const Vec2 along : {pickedUp + Vec2(8, 0), Vec2(360, 480), moved}) {
        assertOpaque(people->bubbleLayer, "hubble_hubble.png", along);
        EXPECT_GT(alphaAt(people->bubbleLayer, along), 0);
    }
    EXPECT_EQ(alphaAt(people->bubbleLayer, {360, 580}), 0);
    painted(people->bubbleLayer, "hubble_hubble.png");

    // Foam held still: every move paints the band from the nozzle down to the reference point.
    const Vec2 held(376, 400);
    people->startAddForm(world(held));
    people->drawAddForm(world(held));
    people->drawAddForm(world(held));
    EXPECT_EQ(people->lastPoint, world(held));
    for (const Vec2 band : {held + Vec2(4, 84), held + Vec2(2, 42), held}) {
        EXPECT_GT(alphaAt(people->foamLayer, band), 0);
    }
    EXPECT_EQ(alphaAt(people->foamLayer, held + Vec2(0, -60)), 0);
    painted(people->foamLayer, "foam.png");
}

TEST_F(ModelStrokeTest, ShowerStampsFromThePreviousPointTowardTheTipHalfABrushApart) {
    // The 120-unit water brush stamps every 60 units from the pick-up point toward the tip,
    // never at the tip itself. Probes are given as distances to the right of the pick-up point.
    struct Case {
        const char* name;
        float tipAhead;
        std::vector<float> washed, kept;
    };
    const Case cases[] = {
        // One stamp, at the pick-up point: the wash reaches behind it, not ahead to the tip.
        {"tip 50 ahead", 50, {-50}, {100}},
        // Stamps at 0 and 60: up to 120, and not as far as a quarter-brush step would reach.
        {"tip 100 ahead", 100, {-50, 100}, {135}},
    };
    const Vec2 pickedUp(360, 480);
    struct Layer {
        engine::RenderTexture* layer;
        const char* file;
    };
    const Layer layers[] = {{people->bubbleLayer, "hubble_hubble.png"},
                            {people->ointmentLayer, "yaogao.png"},
                            {people->afterShaveLayer, "shave_after.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Layer& l : layers) {
            for (const std::vector<float>* probes : {&c.washed, &c.kept}) {
                for (const float x : *probes) {
                    assertOpaque(l.layer, l.file, pickedUp + Vec2(x, 0));
                }
            }
            fill(l.layer);
        }
        people->startWaterRemoveBubble(world(pickedUp));
        people->drawWaterRemoveBubble(world(pickedUp + Vec2(c.tipAhead, 0) - Vec2(-172, 268)));
        for (const Layer& l : layers) {
            SCOPED_TRACE(l.file);
            for (const float x : c.washed) {
                EXPECT_EQ(alphaAt(l.layer, pickedUp + Vec2(x, 0)), 0) << x;
            }
            for (const float x : c.kept) {
                EXPECT_EQ(alphaAt(l.layer, pickedUp + Vec2(x, 0)), 255) << x;
            }
        }
    }
}

TEST_F(ModelStrokeTest, ShowerWithABrushUnderTwoUnitsStillEnds) {
    people->startWaterRemoveBubble(world(kFaceProbe));
    const uint8_t texel[4] = {255, 255, 255, 255};
    engine::RefPtr<engine::Texture2D> dot = engine::makeRef<engine::Texture2D>();
    dot->initWithData(texel, 1, 1, true);
    people->scribble1->setBrush(dot);
    fill(people->bubbleLayer);
    people->drawWaterRemoveBubble(world(kFaceProbe + Vec2(40, 0)));
    // One stamp per unit along the way toward the tip: a thin line of cleared pixels.
    const Pixels canvas = read(people->bubbleLayer);
    int cleared = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            cleared += canvas.at(x, y).a == 0;
        }
    }
    EXPECT_GT(cleared, 100);
    EXPECT_LT(cleared, 1000);
}
