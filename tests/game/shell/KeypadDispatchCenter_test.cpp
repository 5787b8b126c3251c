/*
 * Sends key messages through an engine dispatcher to the one shared KeypadDispatchCenter and
 * checks which registered object hears the back key. The newest entry that can take the key gets
 * it, and the entries under it hear nothing. The centre is shared by the whole process, so each
 * test takes out as many entries as it put in.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Classes/Base/KeypadDelegate.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/KeypadDispatcher.h"

namespace {

// Counts the back keys it hears, then runs an optional hook, through which a test can act from
// inside the delivery.
class Screen : public engine::Ref, public ::KeypadDelegate {
public:
    static engine::RefPtr<Screen> make() {
        engine::RefPtr<Screen> screen = engine::makeRef<Screen>();
        return screen;
    }
    void onBackKey() override {
        // Counted before the hook, which may drop the last reference to this object.
        ++backKeys;
        if (onBack) {
            onBack();
        }
    }
    int backKeys = 0;
    std::function<void()> onBack;
};

// Reference-counted, so the centre can hold it, but no KeypadDelegate, so it cannot hear a key.
class Plain : public engine::Ref {
public:
    Plain() = default;
};

// Through the engine's dispatcher, as the launch registers the centre.
class KeypadDispatchCenterTest : public ::testing::Test {
protected:
    void SetUp() override { m_dispatcher.addDelegate(center()); }
    // An entry left behind would still be in the shared centre for the next test and could take
    // its keys.
    void TearDown() override { ASSERT_EQ(center()->getDelegateCount(), 0u); }

    static KeypadDispatchCenter* center() { return KeypadDispatchCenter::getInstance(); }
    void back() { m_dispatcher.dispatchKeypadMessage(engine::KeypadKey::Back); }

    engine::KeypadDispatcher m_dispatcher;
};

TEST_F(KeypadDispatchCenterTest, PopUpTakesTheBackKeyUntilItLeaves) {
    auto screen = Screen::make();
    auto popUp = Screen::make();
    center()->addDelegate(screen.get());
    center()->addDelegate(popUp.get());
    back();
    EXPECT_EQ(popUp->backKeys, 1);
    EXPECT_EQ(screen->backKeys, 0);
    center()->removeDelegate(popUp.get());
    back();
    EXPECT_EQ(popUp->backKeys, 1);
    EXPECT_EQ(screen->backKeys, 1);
    // Another key leaves the count at 1: only Back reaches onBackKey.
    m_dispatcher.dispatchKeypadMessage(engine::KeypadKey::Menu);
    EXPECT_EQ(screen->backKeys, 1);
    center()->removeDelegate(screen.get());
}

TEST_F(KeypadDispatchCenterTest, ObjectAddedTwiceHearsOnceAndNeedsTwoRemovals) {
    auto screen = Screen::make();
    auto other = Screen::make();
    center()->addDelegate(screen.get());
    center()->addDelegate(other.get());
    // The entries are now screen, other, screen, from oldest to newest.
    center()->addDelegate(screen.get());
    back();
    EXPECT_EQ(screen->backKeys, 1);
    EXPECT_EQ(other->backKeys, 0);
    // The first removal takes the earlier copy; the later one stays on top.
    center()->removeDelegate(screen.get());
    back();
    EXPECT_EQ(screen->backKeys, 2);
    center()->removeDelegate(screen.get());
    back();
    EXPECT_EQ(screen->backKeys, 2);
    EXPECT_EQ(other->backKeys, 1);
    center()->removeDelegate(other.get());
}

TEST_F(KeypadDispatchCenterTest, ObjectsWithoutTheInterfaceArePassedOver) {
    engine::ScopedLogCapture log;
    auto screen = Screen::make();
    engine::RefPtr<Plain> plain = engine::makeRef<Plain>();
    center()->addDelegate(screen.get());
    center()->addDelegate(plain.get());
    back();
    EXPECT_EQ(screen->backKeys, 1);
    EXPECT_EQ(log.count("==== Delegate is null ===="), 1);
    EXPECT_EQ(log.count("==== m_pDelegates->count():2 ===="), 2);
    // The walk starts at the top: index 1 is the plain object, which is skipped, and index 0 is
    // the screen, which answers.
    EXPECT_TRUE(log.contains("==== i : 1 ===="));
    EXPECT_TRUE(log.contains("==== i : 0 ===="));
    EXPECT_EQ(log.count("==== lpDelegate : "), 1);
    center()->removeDelegate(plain.get());
    center()->removeDelegate(screen.get());
    // Nothing registered: the key goes nowhere, quietly.
    log.clear();
    back();
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(KeypadDispatchCenterTest, ScreenMayLeaveFromItsOwnBackKey) {
    auto screen = Screen::make();
    Screen* raw = screen.get();
    // Captures a plain pointer: a RefPtr held in the screen's own hook would keep the screen alive
    // for ever.
    raw->onBack = [raw] { KeypadDispatchCenter::getInstance()->removeDelegate(raw); };
    center()->addDelegate(raw);
    screen.reset();  // the centre holds the only reference
    back();          // runs under ASan: the screen must survive its own removal
    // Asks the centre, not the screen: raw may dangle once the key has been handled.
    EXPECT_EQ(center()->getDelegateCount(), 0u);
}

}  // namespace
