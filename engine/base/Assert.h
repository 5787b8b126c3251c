#pragma once

#include <functional>

namespace engine {

// What a failed ENGINE_ASSERT calls. The default handler logs "Assert failed: <message>" and an
// error line naming file, function and line. The caller carries on either way: assertions
// here report misuse, they never stop the game.
using AssertionHandler =
    std::function<void(const char* message, const char* file, const char* function, int line)>;

void reportAssertion(const char* message, const char* file, const char* function, int line);

// Replaces the handler and returns the one it replaces; an empty handler puts the default back.
// Install it on the engine thread while no assertion can be reported (tests install one that
// records, and put the previous one back when they end).
AssertionHandler setAssertionHandler(AssertionHandler handler);

// The two log lines of the default handler.
void logAssertion(const char* message, const char* file, const char* function, int line);

}  // namespace engine

#define ENGINE_ASSERT(condition, message)                                     \
    do {                                                                      \
        if (!(condition)) {                                                   \
            ::engine::reportAssertion(message, __FILE__, __func__, __LINE__); \
        }                                                                     \
    } while (false)
