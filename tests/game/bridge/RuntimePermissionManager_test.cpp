/*
 * Checks how a permission answer travels from the manager to its delegate: it waits for a frame,
 * runs on the thread that steps the frames, and goes to whichever delegate is set at that moment.
 * The tests set a delegate on the shared manager, request or deliver an answer, call step() to let
 * it through, and read what the delegate recorded. Manager and desktop services are singletons
 * that outlive a test, so the fixture puts both back afterwards.
 */
#include "Classes/crossplatformapi/RuntimePermissionManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "game/bridge/BridgeDirectorFixture.h"

namespace {

struct Answer {
    int requestCode;
    bool granted;
    std::thread::id thread;
};

class RecordingDelegate : public RuntimePermissionDelegate {
public:
    void onPermissionGrantedResult(int requestCode, bool granted) override {
        answers.push_back({requestCode, granted, std::this_thread::get_id()});
    }
    std::vector<Answer> answers;
};

class PermissionTest : public BridgeDirectorTest {
protected:
    void TearDown() override {
        // The manager keeps the address of m_delegate, which dies with the fixture, so it has to
        // be cleared before a later test can deliver to it.
        RuntimePermissionManager::getInstance()->setDelegate(nullptr);
        DesktopServices::getInstance()->setDenyPermissions(false);
        BridgeDirectorTest::TearDown();
    }
    RecordingDelegate m_delegate;
};

}  // namespace

TEST_F(PermissionTest, TheAnswerArrivesOnALaterFrameAndTheDelegateStaysSet) {
    auto* manager = RuntimePermissionManager::getInstance();
    manager->setDelegate(&m_delegate);
    manager->requestRuntimePermissions(1, 0x800000);
    EXPECT_TRUE(m_delegate.answers.empty()) << "answered inside the request";
    step();
    // ASSERT rather than EXPECT, because indexing an empty vector below would be undefined.
    ASSERT_EQ(m_delegate.answers.size(), 1u);
    EXPECT_EQ(m_delegate.answers[0].requestCode, 1);
    EXPECT_TRUE(m_delegate.answers[0].granted);

    DesktopServices::getInstance()->setDenyPermissions(true);
    // No second setDelegate call: the answer at index 1 proves that the first delivery left the
    // delegate in place.
    manager->requestRuntimePermissions(1, 0x800000);
    step();
    ASSERT_EQ(m_delegate.answers.size(), 2u);
    EXPECT_FALSE(m_delegate.answers[1].granted);
    EXPECT_EQ(manager->getDelegate(), &m_delegate);
}

TEST_F(PermissionTest, AnAnswerFromAnotherThreadRunsOnTheEngineThread) {
    auto* manager = RuntimePermissionManager::getInstance();
    manager->setDelegate(&m_delegate);
    std::thread host([manager] { manager->deliverResult(5, true); });
    // Joining first means deliverResult has already returned, so an empty list shows that the
    // answer was queued, not that the thread was slow.
    host.join();
    EXPECT_TRUE(m_delegate.answers.empty());
    step();
    ASSERT_EQ(m_delegate.answers.size(), 1u);
    EXPECT_EQ(m_delegate.answers[0].requestCode, 5);
    EXPECT_EQ(m_delegate.answers[0].thread, std::this_thread::get_id());
}

// Guards against an answer reaching a screen that left between the request and the answer.
TEST_F(PermissionTest, AnAnswerReachesOnlyTheDelegateSetWhenItArrives) {
    auto* manager = RuntimePermissionManager::getInstance();
    RecordingDelegate other;

    manager->setDelegate(&m_delegate);
    manager->requestRuntimePermissions(1, 0x800000);
    manager->removeDelegate(&other);  // not the current one: nothing changes
    manager->removeDelegate(&m_delegate);
    step();
    EXPECT_TRUE(m_delegate.answers.empty());

    // An old answer still reaches whichever delegate is current when it arrives.
    manager->setDelegate(&m_delegate);
    manager->requestRuntimePermissions(1, 0x800000);
    manager->setDelegate(&other);
    step();
    EXPECT_TRUE(m_delegate.answers.empty());
    // One, not two: the first request's answer was dropped in the earlier step() and is not kept
    // for a later delegate.
    EXPECT_EQ(other.answers.size(), 1u);

    manager->setDelegate(nullptr);
    manager->requestRuntimePermissions(1, 0x800000);
    step();
    EXPECT_EQ(other.answers.size(), 1u);
}
