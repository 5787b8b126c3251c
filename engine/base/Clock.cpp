/*
 * Reads the steady clock for intervals and the system clock for calendar time, which a
 * mutex-guarded fixed value can replace.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace engine {
namespace {
std::mutex g_mutex;
std::optional<std::tm> g_fixed;
}  // namespace

double Clock::monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::tm Clock::localTime() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_fixed) {
            return *g_fixed;
        }
    }
    const std::time_t now = std::time(nullptr);
    std::tm result{};
    localtime_r(&now, &result);
    return result;
}

void Clock::setFixedLocalTime(const std::tm* fixed) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (fixed) {
        // Stores a copy, so the caller's struct need not outlive the call, and localTime() returns
        // this same time until it is reset.
        g_fixed = *fixed;
    } else {
        g_fixed.reset();
    }
}

}  // namespace engine
