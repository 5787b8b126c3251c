/*
 * Checks who hears a post made through the shared NotificationCenter, and what happens when a
 * callback changes the observer list in the middle of a post. The callbacks append to a log, and
 * the tests compare its contents and order. The center outlives each test while the callbacks
 * capture locals by reference, so no observer may stay registered when a test returns.
 */
#include "engine/events/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
namespace {

struct Sender : Ref {};

TEST(NotificationCenter, PostsReachObserversOfTheNameAndSender) {
    NotificationCenter& center = NotificationCenter::getInstance();
    int a = 0, b = 0;
    Sender mine, other;
    std::vector<std::string> log;
    // The address of the int is the observer's identity; its value is not read.
    center.addObserver(
        &a, [&](Ref*) { log.push_back("a"); }, "ping");
    center.addObserver(
        &a, [&](Ref*) { log.push_back("a-again"); }, "ping");  // ignored
    center.addObserver(
        &b, [&](Ref*) { log.push_back("b"); }, "ping", &mine);
    center.postNotification("ping", &other);
    center.postNotification("pong");
    center.postNotification("ping", &mine);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b"}));
    // The count is 1 although a was added twice, so the second add was not stored.
    EXPECT_EQ(center.removeAllObservers(&a), 1);
    EXPECT_EQ(center.removeAllObservers(&b), 1);
}

TEST(NotificationCenter, ObserversChangedDuringAPostAreSafe) {
    NotificationCenter& center = NotificationCenter::getInstance();
    int first = 0, second = 0, late = 0;
    std::vector<std::string> log;
    center.addObserver(
        &first,
        [&](Ref*) {
            log.push_back("first");
            // second loses its turn in the post already running, while late has to wait for the
            // next one.
            center.removeObserver(&second, "event_come_to_background");
            center.removeObserver(&first, "event_come_to_background");
            center.addObserver(
                &late, [&](Ref*) { log.push_back("late"); }, "event_come_to_background");
        },
        "event_come_to_background");
    center.addObserver(
        &second, [&](Ref*) { log.push_back("second"); }, "event_come_to_background");
    center.postNotification("event_come_to_background");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    center.postNotification("event_come_to_background");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    EXPECT_FALSE(center.hasObserver(&first, "event_come_to_background"));
    center.removeAllObservers(&late);
}

}  // namespace
}  // namespace engine
