/*
 * Collects error lines through a log sink while a test runs and turns the leftovers into a test
 * failure when it ends. The sink judges each line at once against the expectations alive at that
 * moment and stores only the unexpected ones. At a test's end the registered checks run first,
 * then the stored lines are reported, then the scratch folders are settled by the final result.
 * One mutex guards the state these steps share, and it is released before any outside code is
 * called.
 */
#include "FailureListener.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "Scratch.h"
#include "engine/base/Log.h"

namespace testsupport {
namespace {

struct State {
    std::mutex mutex;
    bool testRunning = false;
    // Keyed by an id per ExpectedErrors object, so that overlapping ones can end in any order
    // without removing each other's texts.
    std::map<int, std::vector<std::string>> expectations;
    int nextId = 1;
    std::vector<std::string> unexpected;
    // Kept for the whole program: a check registered once runs at the end of every test.
    std::vector<std::function<void()>> endChecks;
};

State& state() {
    // Never destroyed: lines may be logged from static destructors, after main.
    static State* instance = new State();
    return *instance;
}

bool isExpected(const State& s, std::string_view message) {
    for (const auto& [id, texts] : s.expectations) {
        // An expectation without texts accepts every line, whatever the others hold.
        if (texts.empty()) {
            return true;
        }
        for (const std::string& text : texts) {
            if (message.find(text) != std::string_view::npos) {
                return true;
            }
        }
    }
    return false;
}

class FailureListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.unexpected.clear();
        s.testRunning = true;
    }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        State& s = state();
        std::vector<std::function<void()>> checks;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            // Copied so that the checks run without the lock. A check may log an error, which
            // brings recordLine() to the same non-recursive mutex; holding it here would deadlock.
            checks = s.endChecks;
        }
        for (const auto& check : checks) {
            check();
        }
        std::vector<std::string> lines;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            // Cleared only after the checks have run, since recordLine() drops lines once this is
            // false and their errors would go unseen.
            s.testRunning = false;
            lines.swap(s.unexpected);
        }
        if (!lines.empty()) {
            std::string text;
            for (const std::string& line : lines) {
                text += "\n  " + line;
            }
            // GoogleTest still counts the test as current here, so the failure is added to that
            // test and shows in the result read below.
            ADD_FAILURE() << lines.size() << " unexpected error line(s) were logged (a test that "
                          << "expects one holds a testsupport::ExpectedErrors):" << text;
        }
        // Last, once nothing can fail the test any more.
        settleScratchFolders(!test.result()->Failed());
    }

    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        // Folders made outside tests belong to no single result, so the whole program's outcome
        // decides.
        settleSuiteScratchFolders(!unit.Failed());
    }
};

void recordLine(engine::LogLevel level, std::string_view tag, std::string_view message) {
    if (level != engine::LogLevel::Error) {
        return;
    }
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Lines logged outside a test, for example in a suite's set-up, are dropped.
    if (s.testRunning && !isExpected(s, message)) {
        // Both views are copied into a string, because the line is read again only at the test's
        // end.
        s.unexpected.push_back(std::string(tag) + ": " + std::string(message));
    }
}

}  // namespace

ExpectedErrors::ExpectedErrors(std::vector<std::string> texts) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    m_id = s.nextId++;
    s.expectations.emplace(m_id, std::move(texts));
}

ExpectedErrors::~ExpectedErrors() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Lines already stored are not judged again, so ending an expectation changes only what is
    // logged later.
    s.expectations.erase(m_id);
}

void addEndOfTestCheck(std::function<void()> check) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.endChecks.push_back(std::move(check));
}

void installFailureListener() {
    engine::addLogSink(recordLine);
    // Appended after the default printer: listeners hear a test's end in reverse order, so the
    // failure is added before the printer reports the test.
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailureListener());
}

}  // namespace testsupport
