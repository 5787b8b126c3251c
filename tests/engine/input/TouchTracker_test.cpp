/*
 * Feeds a TouchTracker raw phases with finger ids and checks what reaches a delegate behind a real
 * TouchDispatcher. Until the reset each call has its own x, with the world value 100 above the
 * view value, so a log entry tells which call got through and that the two points were not
 * swapped.
 */
#include "engine/input/TouchTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"

namespace engine {
namespace {

class RecordingDelegate : public TouchDelegate {
public:
    bool onTouchBegan(Touch* touch) override { return record("began", touch); }
    void onTouchMoved(Touch* touch) override { record("moved", touch); }
    void onTouchEnded(Touch* touch) override { record("ended", touch); }
    void onTouchCancelled(Touch* touch) override { record("cancelled", touch); }

    std::vector<std::string> heard;
    // Kept to tell whether two events carried the same object; the pointers are compared, not
    // followed.
    std::vector<const Touch*> touches;

private:
    // Logs the phase with both x values cut to whole numbers. It returns true so that each began
    // is claimed, since the dispatcher sends later phases to claimers only.
    bool record(const char* phase, Touch* touch) {
        heard.push_back(std::string(phase) + " " + std::to_string(touch->getID()) + " view " +
                        std::to_string(int(touch->getLocationInView().x)) + " world " +
                        std::to_string(int(touch->getLocation().x)));
        touches.push_back(touch);
        return true;
    }
};

// Hosts pass on whatever their system reports; the tracker keeps each finger one Touch and
// drops what does not fit the finger's story.
TEST(TouchTracker, EachFingerIsOneTouchAndPhasesOutOfOrderAreIgnored) {
    TouchDispatcher dispatcher;
    RecordingDelegate delegate;
    dispatcher.addTargetedDelegate(&delegate, 0, false);
    TouchTracker tracker(dispatcher);

    tracker.handle(TouchPhase::Moved, 1, {1, 0}, {101, 0});  // not down
    tracker.handle(TouchPhase::Began, 1, {2, 0}, {102, 0});
    tracker.handle(TouchPhase::Began, 1, {3, 0}, {103, 0});  // already down
    tracker.handle(TouchPhase::Began, 2, {4, 0}, {104, 0});
    tracker.handle(TouchPhase::Moved, 1, {5, 0}, {105, 0});
    tracker.handle(TouchPhase::Ended, 1, {6, 0}, {106, 0});
    tracker.handle(TouchPhase::Ended, 1, {7, 0}, {107, 0});  // no longer down
    tracker.handle(TouchPhase::Cancelled, 2, {8, 0}, {108, 0});
    tracker.handle(TouchPhase::Began, 1, {9, 0}, {109, 0});  // the id again: a new finger

    EXPECT_EQ(delegate.heard, (std::vector<std::string>{
                                  "began 1 view 2 world 102", "began 2 view 4 world 104",
                                  "moved 1 view 5 world 105", "ended 1 view 6 world 106",
                                  "cancelled 2 view 8 world 108", "began 1 view 9 world 109"}));
    // Entries 0, 2 and 3 are finger 1's began, moved and ended, so one object served the whole
    // press; entry 1 belongs to finger 2.
    EXPECT_EQ(delegate.touches[0], delegate.touches[2]);
    EXPECT_EQ(delegate.touches[0], delegate.touches[3]);
    EXPECT_TRUE(tracker.isDown(1));
    EXPECT_FALSE(tracker.isDown(2));

    // Finger 1 is down again from the last began. Forgetting it sends no cancel: the count below
    // is still 6.
    tracker.reset();
    EXPECT_FALSE(tracker.isDown(1));
    tracker.handle(TouchPhase::Ended, 1, {0, 0}, {0, 0});
    EXPECT_EQ(delegate.heard.size(), 6u) << "a forgotten finger's end reached a handler";
    // The delegate is declared after the dispatcher and is therefore destroyed first, so its
    // pointer is taken out here.
    dispatcher.removeDelegate(&delegate);
}

}  // namespace
}  // namespace engine
