#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Guards the integer accessors against numbers from files that do not fit: converting such a
// real (or NaN) to an integer is undefined behaviour, and narrowing to int used to wrap.
TEST(Value, IntegerAccessorsSaturateNumbersOutOfRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Value value;
        long long asLongLong;
        int asInt;
    };
    const Case cases[] = {
        {"real in range", Value(-2.9), -2, -2},
        {"real above long long", Value(1e40), LLONG_MAX, INT_MAX},
        {"real below long long", Value(-1e40), LLONG_MIN, INT_MIN},
        {"infinity", Value(inf), LLONG_MAX, INT_MAX},
        {"NaN", Value(nan), 0, 0},
        {"integer above int", Value(3000000000LL), 3000000000LL, INT_MAX},
        {"integer below int", Value(-3000000000LL), -3000000000LL, INT_MIN},
        {"string above long long", Value("99999999999999999999"), LLONG_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.asLongLong(), c.asLongLong);
        EXPECT_EQ(c.value.asInt(), c.asInt);
    }
}

}  // namespace
}  // namespace engine
