#include "Classes/COM/Mouth.h"
#include "ModelFixture.h"

using engine::Node;
using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;

namespace {

const Vec2 kTweezersTip(-53, 90);

bool closeTo(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

}  // namespace

class ModelTweezersTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        people = makePeople(1);
        // The held tweezers as the grooming layer has them: a child at the world origin,
        // anchored at the bottom centre, here on their open frame.
        tweezers = Sprite::create("tool8_3.png");
        tweezers->setAnchorPoint(Vec2(0.5f, 0.0f));
        m_scene->addChild(tweezers, 4);
    }
    // A move that puts the tweezers' tip on a model-space point.
    void moveTipTo(Vec2 tip) { people->clampRemoveBeard(world(tip) - kTweezersTip, tweezers); }
    static Vec2 onScreen(Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    People* people = nullptr;
    Sprite* tweezers = nullptr;
};

TEST_F(ModelTweezersTest, PluckedHairsHangFromTheTweezersAndFallFirstPluckedFirst) {
    RefPtr<Sprite> hair1(people->beardHair1);
    RefPtr<Sprite> hair2(people->beardHair2);
    const Vec2 hair1Before = onScreen(hair1);

    const Vec2 grip = people->convertToWorldSpace(hair1->getPosition() + Vec2(47, -81));
    moveTipTo(hair1->getPosition());
    EXPECT_EQ(people->beardHair1, nullptr);
    EXPECT_EQ(hair1->getParent(), tweezers);
    // The tweezers' tip jumped to the hair's grip point, then tugged.
    EXPECT_TRUE(closeTo(tweezers->getPosition(),
                        grip + Vec2(0, -tweezers->getContentSize().height * 0.5f) + Vec2(10, -10)));
    // Where it was on the screen, then tugged with the tweezers by (10, -10).
    EXPECT_TRUE(closeTo(onScreen(hair1), hair1Before + Vec2(10, -10)));
    EXPECT_EQ(ouches(), 1);
    EXPECT_EQ(effectsPlayed({"UseUnplugMusic"}), 1);
    EXPECT_EQ(people->mouth->state, kMouthPain);

    moveTipTo(hair2->getPosition());
    EXPECT_EQ(people->beardHair2, nullptr);
    ASSERT_EQ(tweezers->getChildrenCount(), 2u);
    EXPECT_EQ(ouches(), 2);

    // The next moves drop them one at a time, the first plucked first.
    const Vec2 hair1Held = onScreen(hair1);
    moveTipTo({600, 900});
    EXPECT_EQ(hair1->getParent(), people);
    EXPECT_EQ(hair1->getLocalZOrder(), 17);
    EXPECT_TRUE(closeTo(onScreen(hair1), hair1Held));
    EXPECT_EQ(tweezers->getChildrenCount(), 1u);
    EXPECT_EQ(tweezers->getTexture(), engine::TextureCache::getInstance().addImage("tool8_2.png"));
    moveTipTo({600, 900});
    EXPECT_EQ(hair2->getParent(), people);
    EXPECT_EQ(tweezers->getChildrenCount(), 0u);

    advance(0.25);
    EXPECT_NEAR(hair1->getPositionY(), people->convertToNodeSpace(hair1Held).y - 50, 5);
    EXPECT_GT(hair1->getOpacity(), 90);
    EXPECT_LT(hair1->getOpacity(), 170);
    advance(0.3);
    EXPECT_EQ(hair1->getParent(), nullptr);
    EXPECT_EQ(hair2->getParent(), nullptr);
    EXPECT_EQ(ouches(), 2);
}

TEST_F(ModelTweezersTest, APluckedHairCannotBePluckedAgain) {
    const Vec2 hair1Place = people->beardHair1->getPosition();
    moveTipTo(hair1Place);
    moveTipTo({600, 900});  // dropped
    advance(0.6);
    const size_t children = people->getChildrenCount();
    moveTipTo(hair1Place);
    moveTipTo(hair1Place);
    EXPECT_EQ(tweezers->getChildrenCount(), 0u);
    EXPECT_EQ(people->getChildrenCount(), children);
    EXPECT_EQ(ouches(), 1);
    EXPECT_EQ(effectsPlayed({"UseUnplugMusic"}), 1);
    // Moving with nothing to pluck or drop leaves the tweezers alone.
    EXPECT_EQ(tweezers->getTexture(), engine::TextureCache::getInstance().addImage("tool8_2.png"));
    EXPECT_NE(people->beardHair2, nullptr);
}

TEST_F(ModelTweezersTest, TheTipPlucksOnlyInsideAHairsBox) {
    // Hair 1's box spans (227, 340) to (287, 420), hair 2's (452, 332) to (512, 412); edges
    // count. The misses come first, as a pluck takes the hair away.
    struct Case {
        Vec2 tip;
        bool plucks1, plucks2;
    };
    const Case cases[] = {
        {{226.5f, 380}, false, false}, {{257, 420.5f}, false, false}, {{512.5f, 372}, false, false},
        {{482, 331.5f}, false, false}, {{227, 340}, true, false},     {{512, 412}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tip.x << ", " << c.tip.y);
        Sprite* hair1 = people->beardHair1;
        Sprite* hair2 = people->beardHair2;
        moveTipTo(c.tip);
        if (hair1) {
            EXPECT_EQ(people->beardHair1 == nullptr, c.plucks1);
        }
        if (hair2) {
            EXPECT_EQ(people->beardHair2 == nullptr, c.plucks2);
        }
    }
    EXPECT_EQ(tweezers->getChildrenCount(), 2u);
}
