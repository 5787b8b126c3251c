/*
 * Sends keys through a KeypadDispatcher and logs which delegates hear them and in what order. One
 * delegate changes the list from inside its own callback, so the log also shows when such a change
 * takes effect.
 */
#include "engine/input/KeypadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

struct KeyRecorder : KeypadDelegate {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onBack;
    void keyBackClicked() override {
        log->push_back(name + ":back");
        if (onBack)
            onBack();
    }
    void keyMenuClicked() override { log->push_back(name + ":menu"); }
};

TEST(KeypadDispatcher, DelegatesHearKeysInOrderAndMayChangeTheListMeanwhile) {
    std::vector<std::string> log;
    KeypadDispatcher dispatcher;
    KeyRecorder a, b, c;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    a.log = b.log = c.log = &log;
    a.onBack = [&] {
        // b is removed before its turn and c joins during the dispatch, so neither hears this
        // Back. The Menu key sent afterwards reaches a and c.
        dispatcher.removeDelegate(&b);
        dispatcher.addDelegate(&c);
    };
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(&b);
    dispatcher.addDelegate(&a);  // twice: still heard once
    dispatcher.dispatchKeypadMessage(KeypadKey::Back);
    EXPECT_EQ(log, (std::vector<std::string>{"a:back"}));
    log.clear();
    a.onBack = nullptr;
    dispatcher.dispatchKeypadMessage(KeypadKey::Menu);
    EXPECT_EQ(log, (std::vector<std::string>{"a:menu", "c:menu"}));
}

}  // namespace
}  // namespace engine
