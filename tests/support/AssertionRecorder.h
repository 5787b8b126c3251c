#pragma once

#include <string>
#include <vector>

#include "engine/base/Assert.h"

namespace testsupport {

// Records the assertions reported while it lives instead of logging them, and puts the previous
// handler back when it goes. Engine thread.
class AssertionRecorder {
public:
    struct Assertion {
        std::string message;
        std::string file;
        std::string function;
        int line = 0;
    };

    AssertionRecorder();
    ~AssertionRecorder();
    AssertionRecorder(const AssertionRecorder&) = delete;
    AssertionRecorder& operator=(const AssertionRecorder&) = delete;

    const std::vector<Assertion>& assertions() const { return m_assertions; }
    std::vector<std::string> messages() const;
    // Number of recorded messages that contain the text.
    int count(const std::string& text) const;

private:
    std::vector<Assertion> m_assertions;
    engine::AssertionHandler m_previous;
};

}  // namespace testsupport
