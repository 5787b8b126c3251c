/*
 * Converts a variant-held property value to the type a caller asks for. Each accessor switches on
 * the stored type and falls back to a neutral result when no conversion applies. Integer requests
 * all pass through asLongLong(), and float requests through asDouble(), so those two decide how
 * text and reals are read. The container accessors return references: the const ones leave the
 * value alone, while the others may replace it.
 */
#include "engine/base/Value.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

const Value Value::Null{};

namespace {
// Shared by all const lookups that miss, so a reference can be returned without making a
// temporary.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// A real outside the range of long long (or NaN) has no value there; converting it anyway is
// undefined behaviour, and property lists and settings files come from outside.
long long saturatingLongLong(double d) {
    // Tested first because NaN fails both range comparisons and would reach the cast.
    if (std::isnan(d)) {
        return 0;
    }
    // 2^63 is exactly representable; LLONG_MAX is not.
    if (d >= 9223372036854775808.0) {
        return LLONG_MAX;
    }
    if (d <= -9223372036854775808.0) {
        return LLONG_MIN;
    }
    return static_cast<long long>(d);
}
}  // namespace

bool Value::asBool() const {
    // getType() casts the variant's index, so the Type enumerators must stay in the order of the
    // variant's alternatives.
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(m_data);
        case Type::Integer:
            return std::get<long long>(m_data) != 0;
        case Type::Float:
            return std::get<double>(m_data) != 0.0;
        case Type::String: {
            const std::string& s = std::get<std::string>(m_data);
            // Matching is exact and case-sensitive: any other text counts as true, including
            // "False" and "0.0".
            return !(s.empty() || s == "0" || s == "false" || s == "NO" || s == "no");
        }
        default:
            return false;
    }
}

long long Value::asLongLong() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(m_data) ? 1 : 0;
        case Type::Integer:
            return std::get<long long>(m_data);
        case Type::Float:
            return saturatingLongLong(std::get<double>(m_data));
        case Type::String:
            // Reads a leading decimal number and ignores the rest: "12abc" gives 12, "3.9" gives
            // 3, "abc" gives 0. Text beyond the range gives the nearest end.
            return std::strtoll(std::get<std::string>(m_data).c_str(), nullptr, 10);
        default:
            return 0;
    }
}

int Value::asInt() const {
    const long long value = asLongLong();
    // Clamps instead of truncating, so 3000000000 gives INT_MAX rather than a negative number.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(m_data) ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(std::get<long long>(m_data));
        case Type::Float:
            return std::get<double>(m_data);
        case Type::String:
            return std::strtod(std::get<std::string>(m_data).c_str(), nullptr);
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(m_data) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<long long>(m_data));
        case Type::Float: {
            std::ostringstream out;
            // The stream's default precision keeps six significant digits: 0.5 becomes "0.5", but
            // 1234567.0 becomes "1.23457e+06", so the text may not read back as the same number.
            out << std::get<double>(m_data);
            return out.str();
        }
        case Type::String:
            return std::get<std::string>(m_data);
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&m_data)) {
        return *v;
    }
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (auto* v = std::get_if<ValueMap>(&m_data)) {
        return *v;
    }
    return kEmptyMap;
}

// Turns the value into an empty array if it held anything else, dropping the old content, so
// callers can append at once. Use the const overload to look without changing.
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector) {
        m_data = ValueVector{};
    }
    return std::get<ValueVector>(m_data);
}

// Replaces any other content with an empty dictionary, like the array version above.
ValueMap& Value::asValueMap() {
    if (getType() != Type::Map) {
        m_data = ValueMap{};
    }
    return std::get<ValueMap>(m_data);
}

}  // namespace engine
