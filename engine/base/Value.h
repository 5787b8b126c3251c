#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// A property-list value: nothing, bool, integer, real, string, array or dictionary.
// The as...() accessors convert where a sensible conversion exists (numbers from strings,
// "true"/"false", numbers to strings) and give false / 0 / empty otherwise. A number outside
// the range of the integer asked for gives that range's nearest end; NaN gives 0.
class Value {
public:
    enum class Type { None, Boolean, Integer, Float, String, Vector, Map };

    Value() = default;
    Value(bool v) : m_data(v) {}
    Value(int v) : m_data(static_cast<long long>(v)) {}
    Value(long long v) : m_data(v) {}
    Value(float v) : m_data(static_cast<double>(v)) {}
    Value(double v) : m_data(v) {}
    Value(const char* v) : m_data(std::string(v)) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(ValueVector v) : m_data(std::move(v)) {}
    Value(ValueMap v) : m_data(std::move(v)) {}

    Type getType() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return getType() == Type::None; }

    bool asBool() const;
    int asInt() const;
    long long asLongLong() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // Empty containers when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const { return m_data == other.m_data; }
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    std::variant<std::monostate, bool, long long, double, std::string, ValueVector, ValueMap>
        m_data;
};

}  // namespace engine
