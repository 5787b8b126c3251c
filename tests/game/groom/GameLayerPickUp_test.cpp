/*
 * Checks how the grooming screen's tray hands out its eleven tools: where they lie, what picking
 * one up shows and plays, how page turns shift them, and how a new touch replaces an earlier one.
 * Each test builds its own layer, brings the wanted page on show where it matters, then drives the
 * layer through fixture touches and virtual time. A pick-up hides the tray tool, creates a held
 * image and, for tools other than number 8, starts a stroke on the model at that image's middle. A
 * touch stays open until it is ended, so the tests end each one they begin.
 */
#include <cmath>
#include <set>
#include <string>

#include "Classes/COM/Eye.h"
#include "Classes/scribble/Scribble.h"
#include "GroomFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"

using engine::Vec2;

// Builds a fresh layer per frame shape, since the tools' places are read right after creation with
// page 1 on show. Tools of later pages lie further right by whole page widths, not hidden in
// place.
TEST_F(GroomTest, TrayPlacesTheElevenToolsOnFourPagesForBothScreenShapes) {
    struct Shape {
        engine::Size frame;
        float x[11];
    };
    // The centres repeat per page: with the 768 x 1024 frame pages are 768 apart, so page 1 has
    // 128, 384, 640 and page 3 has the same plus 1536, that is 1664, 1920, 2176. Page 2 holds two
    // tools, 192 either side of its middle at 1152. With the 576 x 1024 frame pages are 1024 apart
    // and the middles are 512, 1536, 2560 and 3584.
    const Shape shapes[] = {
        {{768, 1024}, {128, 384, 640, 960, 1344, 1664, 1920, 2176, 2432, 2688, 2944}},
        {{576, 1024}, {256, 512, 768, 1344, 1728, 2304, 2560, 2816, 3328, 3584, 3840}},
    };
    const int pages[11] = {1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4};
    for (const Shape& shape : shapes) {
        useFrame(shape.frame);
        GameLayer* layer = makeLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->getTools().size(), 11u);
        for (int n = 1; n <= 11; ++n) {
            // The list runs in id order, so tool n sits at index n - 1; the tables above are
            // indexed the same way.
            const Tool* t = layer->getTools()[n - 1].get();
            SCOPED_TRACE("tool " + std::to_string(n) + ", R " +
                         std::to_string(KwVisibleRect::getRealDesignSize().width));
            EXPECT_EQ(t->toolId, n);
            EXPECT_EQ(t->page, pages[n - 1]);
            EXPECT_NEAR(t->getPosition().x, shape.x[n - 1], 0.01);
            EXPECT_FLOAT_EQ(t->getPosition().y, n == 3 ? 100 : 110);
            EXPECT_EQ(t->getLocalZOrder(), 3) << "above the plate, below the held image";
            EXPECT_EQ(t->getAnchorPoint(), Vec2(0.5f, 0.0f));
            EXPECT_TRUE(showsPicture(const_cast<Tool*>(t), "tool" + std::to_string(n) + ".png"));
        }
        EXPECT_EQ(layer->page, 1);
        layer->removeFromParent();
    }
    // At 96 x 128 one frame pixel covers 8 design units (768 / 96 and 1024 / 128), the scale by
    // which the raw touches of the last test are divided.
    useFrame(engine::Size(96, 128));
}

// Per tool: the held picture, the pick-up sound, the reaction, and the start operation seen
// through the model (its stroke start at the reference point and its first painter's type).
TEST_F(GroomTest, PickingEachToolShowsItsHeldImageSoundsReactsAndStartsItsStroke) {
    enum Reaction { kNone, kHum, kSound };
    struct Row {
        int id;
        const char* pickSound;
        Reaction reaction;
        const char* reactionSound;
        int eye;        // the eyes right after the pick-up
        int startType;  // scribble1's type after the start operation; -1: no start operation
    };
    // A hum goes with kEyeC, a named reaction sound with the eye state in its row, and a tool
    // without reaction leaves kEyeNormal. Only tools 2 and 4 start by painting; tool 8 has no
    // start operation at all.
    const Row rows[] = {
        {1, "PickTowelMusic", kHum, nullptr, kEyeC, kScribbleBrushErase},
        {2, "PickTowelMusic", kHum, nullptr, kEyeC, kScribbleBrushPaint},
        {3, "PickShowerHeadMusic", kHum, nullptr, kEyeC, kScribbleBrushErase},
        {4, "PickFoamMusic", kSound, "OhMusic", kEyeR, kScribbleBrushPaint},
        {5, "PickTowelMusic", kSound, "YeahMusic", kEyeL, kScribbleBrushErase},
        {6, "PickRazorMusic", kSound, "NoMusic", kEyeNormal, kScribbleBrushErase},
        {7, "PickShaverMusic", kNone, nullptr, kEyeNormal, kScribbleBrushErase},
        {8, "PickUnplugMusic", kNone, nullptr, kEyeNormal, -1},
        {9, "PickTowelMusic", kSound, "NiceMusic", kEyeR, kScribbleBrushErase},
        {10, "PickOintmentMusic", kNone, nullptr, kEyeNormal, kScribbleBrushErase},
        {11, "PickAfterShaveMusic", kNone, nullptr, kEyeNormal, kScribbleBrushErase},
    };
    const std::vector<std::string> reactionSounds = {"OhMusic", "YeahMusic", "NoMusic",
                                                     "NiceMusic"};
    for (const Row& row : rows) {
        SCOPED_TRACE("tool " + std::to_string(row.id));
        GameLayer* layer = makeLayer();
        ASSERT_NE(layer, nullptr);
        People* people = layer->getPeople();
        // The painter starts the other way round, so a missing start operation shows.
        people->scribble1->setBrushType(row.startType == kScribbleBrushErase ? kScribbleBrushPaint
                                                                             : kScribbleBrushErase);
        // A marker no pick-up produces: a start operation must overwrite it with the reference
        // point, and tool 8 must leave it as it is.
        people->lastPoint = Vec2(-1, -1);
        Tool* t = tool(layer, row.id);
        // Tools of other pages lie off screen until their page is turned to, so the touch below
        // would miss them.
        showPage(layer, t->page);
        // Drops whatever was logged before the touch, so the counts and the first line below
        // belong to the pick-up alone.
        m_audio->clear();

        began(onTool(t));

        EXPECT_EQ(layer->getSelectedTool(), t);
        EXPECT_FALSE(t->isVisible());
        engine::Sprite* held = layer->getHeldImage();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->getParent(), layer);
        EXPECT_EQ(held->getLocalZOrder(), 4);
        EXPECT_EQ(held->getAnchorPoint(), Vec2(0.5f, 0.0f));
        EXPECT_TRUE(showsPicture(held, "tool" + std::to_string(row.id) + "_2.png"));
        // Tool 3's picture hangs far below its tray place: from (640, 100) it goes to (652.5,
        // -376). The others appear exactly where the tray tool lay.
        const Vec2 lift = row.id == 3 ? Vec2(12.5f, -476) : Vec2();
        EXPECT_EQ(held->getPosition(), t->getPosition() + lift);
        // The anchor is the bottom centre, so half the height above the position is the middle of
        // the held picture.
        const Vec2 r = held->getPosition() + Vec2(0, held->getContentSize().height * 0.5f);
        EXPECT_EQ(layer->getReferencePoint(), r);

        EXPECT_EQ(played(row.pickSound), 1);
        EXPECT_EQ(hums(), row.reaction == kHum ? 1 : 0);
        for (const std::string& sound : reactionSounds) {
            // For hums and tools without reaction the name is null, so none of the four sounds may
            // play.
            const bool expected = row.reactionSound && sound == row.reactionSound;
            EXPECT_EQ(played(sound), expected ? 1 : 0) << sound;
        }
        // The pick-up sound comes before the reaction.
        if (row.reaction != kNone) {
            const auto lines = m_audio->lines();
            ASSERT_GE(lines.size(), 2u);
            // The audio log carries file names, so the sound's name is turned into its file before
            // the search.
            const std::string pickFile =
                cpp_cgame::AudioEngine::sharedEngine()->fileForSoundName(row.pickSound);
            EXPECT_NE(lines[0].find(pickFile), std::string::npos) << lines[0];
        }
        EXPECT_EQ(people->eye->state, row.eye);
        if (row.startType < 0) {
            EXPECT_EQ(people->lastPoint, Vec2(-1, -1));
        } else {
            EXPECT_EQ(people->lastPoint, r);
            EXPECT_EQ(people->scribble1->getBrushType(), row.startType);
        }
        ended(onTool(t));
        layer->removeFromParent();
    }
}

TEST_F(GroomTest, HeldImagesCarryTheSprayTheSteamAndTheTweezersGrip) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();

    began(onTool(tool(layer, 3)));
    engine::Sprite* shower = layer->getHeldImage();
    ASSERT_EQ(shower->getChildrenCount(), 1u);
    auto* spray = dynamic_cast<engine::Sprite*>(shower->getChildren()[0]);
    ASSERT_NE(spray, nullptr);
    // Holds a reference of its own, so the parent can still be read after the held image has let
    // the spray go.
    const engine::RefPtr<engine::Sprite> keepSpray(spray);
    EXPECT_EQ(spray->getLocalZOrder(), -1);
    EXPECT_EQ(spray->getPosition(), Vec2(-220, 600));
    EXPECT_TRUE(spray->isFrameDisplayed(frames.getSpriteFrameByName("spray_water_1.png")));
    advance(0.5);
    // Played once, it stays on its last frame.
    EXPECT_TRUE(spray->isFrameDisplayed(frames.getSpriteFrameByName("spray_water_3.png")));
    ended(onTool(tool(layer, 3)));
    EXPECT_EQ(spray->getParent(), nullptr) << "the spray goes with the held image";

    for (int id : {5, 9}) {
        showPage(layer, tool(layer, id)->page);
        began(onTool(tool(layer, id)));
        engine::Sprite* towel = layer->getHeldImage();
        ASSERT_EQ(towel->getChildrenCount(), 1u) << "tool " << id;
        auto* steam = dynamic_cast<engine::ParticleSystem*>(towel->getChildren()[0]);
        ASSERT_NE(steam, nullptr) << "tool " << id;
        EXPECT_TRUE(steam->isAutoRemoveOnFinish());
        EXPECT_EQ(steam->getPosition(), Vec2(towel->getContentSize().width * 0.5f,
                                             towel->getContentSize().height * 0.5f));
        ended(onTool(tool(layer, id)));
    }

    showPage(layer, 3);
    began(onTool(tool(layer, 8)));
    engine::Sprite* tweezers = layer->getHeldImage();
    // Compares texture and rectangle instead of frame objects, because each call makes a new
    // sprite and with it possibly another frame object for the same picture.
    auto frameOf = [](const char* file) { return engine::Sprite::create(file)->getSpriteFrame(); };
    auto shows = [&](const char* file) {
        engine::SpriteFrame* want = frameOf(file);
        engine::SpriteFrame* got = tweezers->getSpriteFrame();
        return got->getTexture() == want->getTexture() && got->getRect() == want->getRect();
    };
    EXPECT_TRUE(shows("tool8_2.png"));
    // The two waits add up: 0.6 s into the hold the second picture shows, at 1.1 s the first is
    // back.
    advance(0.6);
    EXPECT_TRUE(shows("tool8_3.png"));
    advance(0.5);
    EXPECT_TRUE(shows("tool8_2.png")) << "the grip repeats while held";
    ended(onTool(tool(layer, 8)));
}

// Sweeping the visible tray reaches exactly the tools of the page on show, and all of them.
TEST_F(GroomTest, OnlyThePageOnShowCanBePickedFromTheTray) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    for (int page = 1; page <= 4; ++page) {
        if (page > 1) {
            layer->addGameLayerPage();
            // Lets the slide finish, so the sweep meets the tools at rest.
            advance(0.3);
        }
        ASSERT_EQ(layer->page, page);
        std::set<int> picked;
        // 65 columns at three heights, starting just above the tools' bottom edges at 100 and 110,
        // make 195 separate touches per page.
        for (float x = 0; x <= 768; x += 12) {
            for (float y : {115.0f, 200.0f, 290.0f}) {
                began(Vec2(x, y));
                // The held image tells whether this touch picked something; the selected tool
                // would not, as it keeps its last value after a miss.
                if (layer->getHeldImage()) {
                    picked.insert(layer->getSelectedTool()->toolId);
                }
                ended(Vec2(x, y));
            }
        }
        std::set<int> expected;
        for (const auto& t : layer->getTools()) {
            if (t->page == page) {
                expected.insert(t->toolId);
            }
        }
        EXPECT_EQ(picked, expected) << "page " << page;
    }
}

// Compares against the starting places, so a slide cut short by the next one would show as a tool
// left between two pages.
TEST_F(GroomTest, PageTurnsSlideByTheRealWidthAndAddUpWhenTappedQuickly) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    std::vector<float> start;
    for (const auto& t : layer->getTools()) {
        start.push_back(t->getPosition().x);
    }
    layer->addGameLayerPage();
    advance(0.05);
    // Comes while the first slide is still under way. Both must count in full: tool 1 goes from
    // 128 to 128 - 1536 = -1408.
    layer->addGameLayerPage();
    advance(0.5);
    EXPECT_EQ(layer->page, 3);
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_NEAR(layer->getTools()[i]->getPosition().x, start[i] - 2 * 768, 0.01) << i;
    }
    layer->reduceGameLayerPage();
    advance(0.3);
    EXPECT_EQ(layer->page, 2);
    EXPECT_NEAR(tool(layer, 4)->getPosition().x, 960 - 768, 0.01);
}

// Where two tools' boxes overlap, the later one in the list wins.
TEST_F(GroomTest, OverlappingToolsGiveTheHigherNumber) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    Tool* towel = tool(layer, 1);
    Tool* flower = tool(layer, 2);
    // The second tool now stands at x 148, over the first at 128, so their boxes share most of
    // their width.
    flower->setPosition(towel->getPosition() + Vec2(20, 0));
    EXPECT_EQ(layer->getTool(towel->getPosition() + Vec2(0, 50)), flower);
    // This point is 100 left of the first tool's centre but 120 left of the second's, which puts
    // it inside the first box only.
    EXPECT_EQ(layer->getTool(towel->getPosition() + Vec2(-100, 50)), towel);
    EXPECT_EQ(layer->getTool(Vec2(384, 700)), nullptr);
}

// A second finger that lands while the first still holds a tool ends that holding: the first
// tool's picture goes and it lies in the tray again, whether or not the new finger picks up.
TEST_F(GroomTest, ANewTouchEndsTheHoldingOfAnEarlierOne) {
    GameLayer* layer = makeLayer();
    ASSERT_NE(layer, nullptr);
    Tool* towel = tool(layer, 1);
    Tool* flower = tool(layer, 2);
    began(onTool(towel));
    // Keeps the picture alive after the layer drops it, so its missing parent can be checked.
    engine::RefPtr<engine::Sprite> towelHeld(layer->getHeldImage());
    ASSERT_NE(towelHeld, nullptr);

    const Vec2 second = onTool(flower);
    // Touches count in frame pixels from the top, design points from the bottom: (384, 700)
    // becomes (48, 40.5). The finger id 1 makes this a second touch while the first is still down.
    s_platform->touchBegan(1, second.x / 8, (1024 - second.y) / 8);
    EXPECT_EQ(towelHeld->getParent(), nullptr);
    EXPECT_TRUE(towel->isVisible());
    EXPECT_EQ(layer->getSelectedTool(), flower);
    EXPECT_FALSE(flower->isVisible());
    ASSERT_NE(layer->getHeldImage(), nullptr);
    EXPECT_TRUE(showsPicture(layer->getHeldImage(), "tool2_2.png"));

    engine::RefPtr<engine::Sprite> flowerHeld(layer->getHeldImage());
    const Vec2 third(384, 700);
    s_platform->touchBegan(2, third.x / 8, (1024 - third.y) / 8);
    EXPECT_EQ(flowerHeld->getParent(), nullptr);
    EXPECT_EQ(layer->getHeldImage(), nullptr);
    EXPECT_TRUE(flower->isVisible());
    EXPECT_EQ(layer->getSelectedTool(), flower) << "a touch that picks nothing keeps the last";

    // The fingers are lifted only after the checks, the latest first, so no touch stays open when
    // the test ends.
    s_platform->touchEnded(2, third.x / 8, (1024 - third.y) / 8);
    s_platform->touchEnded(1, second.x / 8, (1024 - second.y) / 8);
    ended(onTool(towel));
}
