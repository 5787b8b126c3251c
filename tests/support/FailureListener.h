#pragma once

// Every test binary runs with a listener that fails any test whose run logged an error line it
// did not expect. A test that provokes errors on purpose says so for as long as it does:
//
//     testsupport::ExpectedErrors expectedErrors({"Cannot open", "not a PNG"});
//
// The binaries link tests/support/TestMain.cpp, which installs the listener.

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// While one lives, error lines whose message contains one of the texts do not fail the running
// test; with no texts, no error line does (for tests whose whole subject is bad input). Lines
// are judged as they are logged, so an expectation covers only what happens in its scope.
class ExpectedErrors {
public:
    explicit ExpectedErrors(std::vector<std::string> texts = {});
    ~ExpectedErrors();
    ExpectedErrors(const ExpectedErrors&) = delete;
    ExpectedErrors& operator=(const ExpectedErrors&) = delete;

private:
    int m_id;
};

// Run as each test ends, before its error lines are judged: a check that finds trouble logs an
// error line (the GL part drains GL's error flags this way).
void addEndOfTestCheck(std::function<void()> check);

// Called once by the test main, after GoogleTest is initialised.
void installFailureListener();

}  // namespace testsupport
