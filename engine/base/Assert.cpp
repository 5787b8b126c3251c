/*
 * Sends each failed assertion to one process-wide handler, or to the error log when that handler
 * is empty. The slot starts empty, so logging is the default until setAssertionHandler fills it.
 */
#include "engine/base/Assert.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

AssertionHandler& handlerSlot() {
    // Never destroyed: assertions may be reported from static destructors.
    static AssertionHandler* handler = new AssertionHandler();
    return *handler;
}

}  // namespace

void logAssertion(const char* message, const char* file, const char* function, int line) {
    ENGINE_LOG_ERROR("assert", "Assert failed: %s", message ? message : "");
    ENGINE_LOG_ERROR("assert", "%s function:%s line:%d", file, function, line);
}

void reportAssertion(const char* message, const char* file, const char* function, int line) {
    const AssertionHandler& handler = handlerSlot();
    if (handler) {
        // A null message becomes "", so handlers can build a string from it without checking.
        handler(message ? message : "", file, function, line);
    } else {
        logAssertion(message, file, function, line);
    }
}

AssertionHandler setAssertionHandler(AssertionHandler handler) {
    // Moves the old handler out for the caller to restore later.
    return std::exchange(handlerSlot(), std::move(handler));
}

}  // namespace engine
