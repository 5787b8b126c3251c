#include "engine/base/DispatchList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/AssertionRecorder.h"

namespace engine {
namespace {

using Names = DispatchList<std::string>;
using Log = std::vector<std::string>;

Names::Entry* named(Names& list, const std::string& name) {
    return list.find([&](const std::string& n) { return n == name; });
}

void removeNamed(Names& list, const std::string& name) {
    list.removeIf([&](const std::string& n) { return n == name; });
}

Log walkAll(Names& list) {
    Log seen;
    list.walk([&](Names::Entry& entry) { seen.push_back(*entry); });
    return seen;
}

struct ChangeCase {
    const char* title;
    const char* at;  // the entry whose visit makes the change
    std::function<void(Names&, Log&)> change;
    Log duringWalk;  // what the walk of a, b, c, d visits (nested walks log "nested:" lines)
    Log nextWalk;    // what a walk after it visits
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.title;
}

class DispatchListChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DispatchListChange, DuringTheWalkAndAfterIt) {
    const ChangeCase& c = GetParam();
    Names list;
    for (const char* name : {"a", "b", "c", "d"}) {
        list.add(name);
    }
    Log seen;
    list.walk([&](Names::Entry& entry) {
        seen.push_back(*entry);
        if (*entry == c.at) {
            c.change(list, seen);
        }
    });
    EXPECT_EQ(seen, c.duringWalk);
    EXPECT_EQ(walkAll(list), c.nextWalk);
    EXPECT_FALSE(list.isWalking());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DispatchListChange,
    ::testing::Values(
        ChangeCase{"RemoveItself",
                   "b",
                   [](Names& l, Log&) { l.remove(*named(l, "b")); },
                   {"a", "b", "c", "d"},
                   {"a", "c", "d"}},
        ChangeCase{"RemoveALaterOne",
                   "b",
                   [](Names& l, Log&) { removeNamed(l, "c"); },
                   {"a", "b", "d"},
                   {"a", "b", "d"}},
        ChangeCase{"RemoveAnEarlierOne",
                   "c",
                   [](Names& l, Log&) { removeNamed(l, "a"); },
                   {"a", "b", "c", "d"},
                   {"b", "c", "d"}},
        ChangeCase{"RemoveEverything",
                   "a",
                   [](Names& l, Log&) { l.removeIf([](const std::string&) { return true; }); },
                   {"a"},
                   {}},
        ChangeCase{"AddWaitsForTheNextWalk",
                   "b",
                   [](Names& l, Log&) { l.add("e"); },
                   {"a", "b", "c", "d"},
                   {"a", "b", "c", "d", "e"}},
        ChangeCase{"RemoveAndAddAgainMovesItToTheEnd",
                   "a",
                   [](Names& l, Log&) {
                       removeNamed(l, "c");
                       l.add("c");
                   },
                   {"a", "b", "d"},
                   {"a", "b", "d", "c"}},
        ChangeCase{"SortKeepsTheWalksOrder",
                   "a",
                   [](Names& l, Log&) {
                       l.sort([](const std::string& x, const std::string& y) { return x > y; });
                   },
                   {"a", "b", "c", "d"},
                   {"d", "c", "b", "a"}},
        // A nested walk sees what was added before it began and passes by what was removed;
        // what it removes is passed by in the outer walk too.
        ChangeCase{"NestedWalk",
                   "b",
                   [](Names& l, Log& seen) {
                       l.add("e");
                       removeNamed(l, "a");
                       l.walk([&](Names::Entry& entry) {
                           seen.push_back("nested:" + *entry);
                           if (*entry == "c") {
                               removeNamed(l, "d");
                           }
                       });
                   },
                   {"a", "b", "nested:b", "nested:c", "nested:e", "c"},
                   {"b", "c", "e"}}),
    [](const auto& info) { return std::string(info.param.title); });

// What removal frees and when: entries removed inside walks, nested or not, live until the
// outermost walk ends (the call being made may belong to one of them), and go at once when no
// walk runs. Also the fault this list exists for, visible to ASan: the value of the entry
// being visited must still be there after its own removal.
TEST(DispatchList, RemovedEntriesAreFreedOnlyWhenNoWalkRuns) {
    DispatchList<std::shared_ptr<int>> list;
    using Entry = DispatchList<std::shared_ptr<int>>::Entry;
    std::weak_ptr<int> first = *list.add(std::make_shared<int>(1));
    std::weak_ptr<int> second = *list.add(std::make_shared<int>(2));
    std::weak_ptr<int> third = *list.add(std::make_shared<int>(3));
    int sum = 0;
    list.walk([&](Entry& outer) {
        if (**outer != 1) {
            return;
        }
        list.walk([&](Entry& inner) {
            if (**inner == 2) {
                list.remove(inner);
                sum += **inner;  // still readable after its own removal
            }
        });
        list.remove(outer);
        EXPECT_FALSE(first.expired());
        EXPECT_FALSE(second.expired()) << "freed when the nested walk ended";
    });
    EXPECT_EQ(sum, 2);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    ASSERT_FALSE(third.expired());
    list.remove(*list.find([](const std::shared_ptr<int>&) { return true; }));
    EXPECT_TRUE(third.expired());
}

// One walk visited once per touch of an event: the second visit keeps the entries the walk
// began with, so an entry added by the first visit waits, and one it removed is passed by.
TEST(DispatchList, AWalkVisitedTwiceKeepsItsEntries) {
    Names list;
    list.add("a");
    list.add("b");
    Log seen;
    {
        Names::Walk walk = list.startWalk();
        walk.visit([&](Names::Entry& entry) {
            seen.push_back(*entry);
            if (*entry == "a" && !named(list, "c")) {
                list.add("c");
                removeNamed(list, "b");
            }
        });
        walk.visit([&](Names::Entry& entry) {
            seen.push_back("again:" + *entry);
            return false;  // stops after the first
        });
        EXPECT_TRUE(list.isWalking());
    }
    EXPECT_EQ(seen, (Log{"a", "again:a"}));
    EXPECT_EQ(walkAll(list), (Log{"a", "c"}));
}

TEST(DispatchList, QueriesPassRemovedEntriesBy) {
    Names list;
    list.add("a");
    list.add("b");
    list.add("a");
    list.walk([&](Names::Entry& entry) {
        if (*entry == "b") {
            list.remove(*named(list, "a"));
            EXPECT_EQ(list.count([](const std::string& n) { return n == "a"; }), 1u);
            Log live;
            list.forEach([&](const std::string& n) { live.push_back(n); });
            EXPECT_EQ(live, (Log{"b", "a"}));
            EXPECT_EQ(list.removeIf([](const std::string& n) { return n == "a"; }), 1u);
            EXPECT_EQ(named(list, "a"), nullptr);
        }
    });
    EXPECT_EQ(walkAll(list), (Log{"b"}));
}

// forEach is for reading: a change made from it is reported, and the list stays whole (the
// removed entry is kept until a later clean-up instead of being freed under the loop).
TEST(DispatchList, ChangingTheListInsideForEachIsReportedAndHarmless) {
    testsupport::AssertionRecorder assertions;
    Names list;
    list.add("a");
    list.add("b");
    Log seen;
    list.forEach([&](const std::string& n) {
        seen.push_back(n);
        if (n == "a") {
            removeNamed(list, "a");
            for (int i = 0; i < 64; ++i) {
                list.add("more");  // grows the storage under the loop
            }
        }
    });
    EXPECT_EQ(assertions.count("a dispatch list was changed inside forEach"), 65);
    EXPECT_EQ(seen, (Log{"a", "b"}));
    EXPECT_EQ(list.count([](const std::string&) { return true; }), 65u);
}

}  // namespace
}  // namespace engine
