#pragma once

#include <ctime>

namespace engine {

// Wall-clock sources. Game time never comes from here: it is the director's dt.
class Clock {
public:
    // Seconds from an arbitrary start, never going backwards.
    static double monotonicSeconds();
    // Local calendar time now, or the fixed time set for tests.
    static std::tm localTime();
    // Pins localTime() to the given value (tests); pass nullptr to return to the real clock.
    static void setFixedLocalTime(const std::tm* fixed);
};

}  // namespace engine
