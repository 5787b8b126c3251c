#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {

// XML property lists (dict, array, string, integer, real, true, false, data, date).
// data elements decode from base64 into a string of the raw bytes; date elements are kept as
// their text. A value of type None is written as an empty string.
namespace plist {

enum class RootKind { Dictionary, Array };

struct ParseResult {
    Value root;         // a ValueMap or a ValueVector on success, None otherwise
    std::string error;  // empty on success; otherwise what is wrong, for the log line
};

// Parses the document and checks that its top-level element is of the expected kind.
ParseResult parse(const char* data, size_t size, RootKind expected);

std::string serialize(const ValueMap& map);
std::string serialize(const ValueVector& vector);

std::string base64Encode(const std::string& bytes);
// False when the text holds characters outside the alphabet (whitespace is skipped).
bool base64Decode(const std::string& text, std::string& bytes);

}  // namespace plist
}  // namespace engine
