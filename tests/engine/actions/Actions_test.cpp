/*
 * Steps node actions through the Director's action manager and checks position, opacity, colour
 * and callback order after known numbers of updates. The fixture's frames() is the clock: it
 * raises a counter before each update, so a callback can log the update it ran in. SetUp enters
 * the node, since actions on a node that is not running do not advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

// At this step a 0.5 s action ends on update 30 and a 0.25 s one takes 15 updates; the frame
// counts in the tests rest on it.
constexpr float kFrame = 1.0f / 60.0f;

// Steps actions alone, without drawing: the action manager is what runs them.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = Node::create();
        node->onEnter();  // running, so its actions step
    }
    // The action manager belongs to the shared Director and outlives the fixture, so actions a
    // test leaves running are dropped here and cannot step during the next one.
    void TearDown() override {
        node->onExit();
        node->cleanup();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            Director::getInstance()->getActionManager()->update(kFrame);
        }
    }
    // Declared before node so that it exists when the node is created and is destroyed after the
    // node reference, members being destroyed in reverse order.
    AutoreleasePool pool;
    RefPtr<Node> node;
    int frame = 0;
};

TEST_F(ActionsTest, SequenceRunsStepsInOrderOnTheirFrames) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(
        MoveBy::create(0.5f, {30, 0}),
        CallFunc::create([&] { log.push_back("moved@" + std::to_string(frame)); }),
        DelayTime::create(0.25f),
        CallFunc::create([&] { log.push_back("waited@" + std::to_string(frame)); }),
        CallFunc::create([&] { log.push_back("same@" + std::to_string(frame)); })));
    // Fifteen updates are half of the 0.5 s move, hence x = 15 of 30. The move ends on update 30
    // and the delay 15 updates later, on 45; both last calls take no time and run in that same
    // update.
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 0.01f);
    frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"moved@30", "waited@45", "same@45"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    node->runAction(Spawn::create(MoveTo::create(1.0f, {60, 0}), FadeOut::create(0.5f),
                                  ScaleTo::create(0.25f, 2.0f)));
    // After 0.5 s the fade has just finished and the scale has held its end value since update 15,
    // but the move is halfway. The spawn counts as one running action until its longest part ends
    // on update 60.
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.01f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionsTest, RepeatForeverRestartsAndTintReachesItsColour) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    node->runAction(TintTo::create(0.5f, 0, 128, 255));
    // Each round of the delay takes 6 updates, so 60 updates give 10 calls. The tint ends on
    // update 30 and its colour must hold for the other 30.
    frames(60);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(node->getColor(), (Color3B{0, 128, 255}));
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsNotRunningAndStopOnCleanup) {
    node->onExit();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // These updates must not count towards the move: if they did, the 30 after onEnter() would
    // finish it at x = 60 instead of reaching 30.
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    node->onEnter();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.01f);
    node->cleanup();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 0.01f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ACallThatStopsItsOwnNodesActionsEndsTheSequence) {
    int after = 0;
    // The first call removes the sequence while it is still being stepped. The second call would
    // be due in the same update, and must not run then or in the next one.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    frames(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Guards against a missing picture being reported twice (by the lookup and again here).
TEST_F(ActionsTest, AnimationSkipsAMissingPictureWithOneLogLine) {
    testsupport::ExpectedErrors expectedErrors({"File not found"});
    ScopedLogCapture log;
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("no-such-frame.png");
    EXPECT_TRUE(animation->getFrames().empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no-such-frame.png"));
}

}  // namespace
}  // namespace engine
