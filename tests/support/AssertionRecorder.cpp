/*
 * Swaps in an assertion handler that stores each report, and swaps the former one back on
 * destruction.
 */
#include "AssertionRecorder.h"

namespace testsupport {

AssertionRecorder::AssertionRecorder() {
    // The handler holds this object's address, so recorders that overlap must be destroyed in
    // reverse order of creation.
    m_previous = engine::setAssertionHandler(
        [this](const char* message, const char* file, const char* function, int line) {
            m_assertions.push_back({message, file, function, line});
        });
}

AssertionRecorder::~AssertionRecorder() {
    engine::setAssertionHandler(std::move(m_previous));
}

std::vector<std::string> AssertionRecorder::messages() const {
    std::vector<std::string> texts;
    for (const Assertion& assertion : m_assertions) {
        texts.push_back(assertion.message);
    }
    return texts;
}

int AssertionRecorder::count(const std::string& text) const {
    int n = 0;
    for (const Assertion& assertion : m_assertions) {
        // A message counts once however often the text occurs in it; an empty text matches every
        // message.
        if (assertion.message.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

}  // namespace testsupport
