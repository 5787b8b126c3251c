#pragma once

namespace engine {

// Logs "Assert failed: <message>" and an error line naming file, function and line.
// The caller carries on: assertions here report misuse, they never stop the game.
void reportAssertion(const char* message, const char* file, const char* function, int line);

}  // namespace engine

#define ENGINE_ASSERT(condition, message)                                     \
    do {                                                                      \
        if (!(condition)) {                                                   \
            ::engine::reportAssertion(message, __FILE__, __func__, __LINE__); \
        }                                                                     \
    } while (false)
