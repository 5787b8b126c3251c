/*
 * Drives a TouchDispatcher with touches and compares the log of delegate callbacks with the
 * expected sequence. A table of handler sets covers priority, swallowing and claiming; two further
 * tests cover handlers changed during a dispatch, and cancelling and disabling. A delegate claims
 * a touch by returning true from onTouchBegan, and only claimers hear its later phases.
 */
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"

namespace engine {
namespace {

struct Recorder : TouchDelegate {
    std::string name;
    // The answer of onTouchBegan; with false the handler hears nothing more of that touch.
    bool claims = true;
    // Must be set before the first touch, because each callback writes through it without a null
    // check.
    std::vector<std::string>* log = nullptr;
    std::function<void()> onBegan;

    bool onTouchBegan(Touch*) override {
        log->push_back(name + ":began");
        // Runs inside the dispatch, after the log entry, so a test can change the handler list
        // from here.
        if (onBegan)
            onBegan();
        return claims;
    }
    void onTouchMoved(Touch*) override { log->push_back(name + ":moved"); }
    void onTouchEnded(Touch*) override { log->push_back(name + ":ended"); }
    void onTouchCancelled(Touch*) override { log->push_back(name + ":cancelled"); }
};

struct HandlerSpec {
    std::string name;
    int priority;
    bool swallows;
    bool claims;
};

struct DispatchCase {
    // Also becomes the test's name, so it has to be unique and consist of letters, digits or
    // underscores.
    const char* title;
    std::vector<HandlerSpec> handlers;  // in registration order
    std::vector<std::string> expected;  // began, moved, ended of one touch
};

// gtest finds this by argument-dependent lookup and prints the title where it would otherwise dump
// the bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* out) {
    *out << c.title;
}

class TouchDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(TouchDispatch, WhoSeesWhat) {
    AutoreleasePool pool;
    const DispatchCase& c = GetParam();
    std::vector<std::string> log;
    // Sized once, because the dispatcher is given pointers to the elements: growing the vector
    // after registration would leave them dangling.
    std::vector<Recorder> recorders(c.handlers.size());
    TouchDispatcher dispatcher;
    for (size_t i = 0; i < c.handlers.size(); ++i) {
        recorders[i].name = c.handlers[i].name;
        recorders[i].claims = c.handlers[i].claims;
        recorders[i].log = &log;
        dispatcher.addTargetedDelegate(&recorders[i], c.handlers[i].priority,
                                       c.handlers[i].swallows);
    }
    Touch* touch = Touch::create();
    touch->setTouchInfo(0, {1, 1}, {1, 1});
    dispatcher.dispatch(TouchPhase::Began, {touch});
    dispatcher.dispatch(TouchPhase::Moved, {touch});
    dispatcher.dispatch(TouchPhase::Ended, {touch});
    EXPECT_EQ(log, c.expected);
}

// Lower numbers go first: b at -10 claims and swallows, so a at 0 hears nothing. When b does not
// swallow, each phase reaches b and then a. The menu handler at -128 swallows but returns false,
// and swallowing counts only together with a claim, so a still gets the touch.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchDispatch,
    ::testing::Values(DispatchCase{"LowerPriorityFirstAndSwallows",
                                   {{"a", 0, true, true}, {"b", -10, true, true}},
                                   {"b:began", "b:moved", "b:ended"}},
                      DispatchCase{"EqualPriorityLastRegisteredFirst",
                                   {{"a", 0, true, true}, {"b", 0, true, true}},
                                   {"b:began", "b:moved", "b:ended"}},
                      DispatchCase{
                          "NonSwallowingSharesTheTouch",
                          {{"a", 0, true, true}, {"b", -1, false, true}},
                          {"b:began", "a:began", "b:moved", "a:moved", "b:ended", "a:ended"}},
                      DispatchCase{"SwallowerThatDoesNotClaimPassesItOn",
                                   {{"a", 0, true, true}, {"menu", -128, true, false}},
                                   {"menu:began", "a:began", "a:moved", "a:ended"}},
                      DispatchCase{"NobodyClaims",
                                   {{"a", 0, false, false}, {"b", 1, true, false}},
                                   {"a:began", "b:began"}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(TouchDispatcher, HandlersChangedDuringDispatchAreSafe) {
    AutoreleasePool pool;
    std::vector<std::string> log;
    TouchDispatcher dispatcher;
    Recorder first, second, late;
    first.name = "first";
    second.name = "second";
    late.name = "late";
    for (Recorder* r : {&first, &second, &late}) {
        r->log = &log;
        // With no claim and no swallowing, one Began passes along the whole list and shows who is
        // on it.
        r->claims = false;
    }
    // "first" removes "second" and adds "late" while the touch is being dispatched.
    first.onBegan = [&] {
        dispatcher.removeDelegate(&second);
        dispatcher.addTargetedDelegate(&late, 5, false);
    };
    // Registered against the priority order: first runs first because 0 comes before 1.
    dispatcher.addTargetedDelegate(&second, 1, false);
    dispatcher.addTargetedDelegate(&first, 0, false);
    Touch* touch = Touch::create();
    dispatcher.dispatch(TouchPhase::Began, {touch});
    EXPECT_EQ(log, (std::vector<std::string>{"first:began"}));
    log.clear();
    first.onBegan = nullptr;
    // late, at priority 5, now follows first at 0, and second stays gone.
    dispatcher.dispatch(TouchPhase::Began, {Touch::create()});
    EXPECT_EQ(log, (std::vector<std::string>{"first:began", "late:began"}));
}

TEST(TouchDispatcher, CancelReachesClaimersAndDisabledDispatchDropsEvents) {
    AutoreleasePool pool;
    std::vector<std::string> log;
    TouchDispatcher dispatcher;
    Recorder a;
    a.name = "a";
    a.log = &log;
    dispatcher.addTargetedDelegate(&a, 0, true);
    Touch* touch = Touch::create();
    dispatcher.dispatch(TouchPhase::Began, {touch});
    // a hears the cancel once and its claim ends here, so the Ended below finds nobody even though
    // dispatching is on again.
    dispatcher.cancelAllClaimedTouches();
    dispatcher.setDispatchEvents(false);
    dispatcher.dispatch(TouchPhase::Moved, {touch});
    // Dropped, not queued: turning dispatching on again does not deliver it late.
    dispatcher.dispatch(TouchPhase::Began, {Touch::create()});
    dispatcher.setDispatchEvents(true);
    dispatcher.dispatch(TouchPhase::Ended, {touch});  // no longer claimed
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:cancelled"}));
}

}  // namespace
}  // namespace engine
