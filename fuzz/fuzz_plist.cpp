// The property-list reader: any bytes, either root kind; the result is read back whole.
#include "engine/io/PropertyList.h"
#include "fuzz/FuzzInput.h"

namespace {

// Walks the tree depth first, so the recursion goes as deep as the value is nested. An empty map
// or list counts as 1.
size_t visit(const engine::Value& value) {
    size_t count = 1;
    if (value.getType() == engine::Value::Type::Map) {
        for (const auto& [key, child] : value.asValueMap()) {
            count += key.size() + visit(child);
        }
    } else if (value.getType() == engine::Value::Type::Vector) {
        for (const engine::Value& child : value.asValueVector()) {
            count += visit(child);
        }
    } else {
        // Every scalar goes through all four conversions, whatever its type, so that each
        // conversion meets the parsed data.
        count += value.asString().size() + static_cast<size_t>(value.asInt() != 0) +
                 static_cast<size_t>(value.asFloat() != 0.0f) + static_cast<size_t>(value.asBool());
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const char* text = reinterpret_cast<const char*>(data);
    // The bytes carry no terminating zero, so the size goes along with them. The root is visited
    // without first asking whether parsing succeeded.
    for (auto kind : {engine::plist::RootKind::Dictionary, engine::plist::RootKind::Array}) {
        const engine::plist::ParseResult result = engine::plist::parse(text, size, kind);
        visit(result.root);
    }
    return 0;
}
