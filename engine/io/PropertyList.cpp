/*
 * Converts between property-list XML and Value trees in both directions. parse() has the XML layer
 * build an Element tree, steps inside a <plist> wrapper if there is one, checks the kind of the
 * top element and lets a Reader turn elements into Values recursively. serialize() goes the other
 * way: writeValue walks the Value tree and appends indented text to a single string. The base64
 * functions serve both directions, because a string with bytes that XML text cannot carry is
 * written as <data> and decoded back to the same bytes. The only state shared during a read is the
 * Reader's error message, which parse() copies into its result.
 */
#include "engine/io/PropertyList.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/io/PropertyListXml.h"

namespace engine::plist {

namespace {

// Deep enough for any real document, shallow enough that hostile nesting cannot exhaust the
// stack of the recursive reader.
constexpr int kMaxDepth = 256;

using xml::Element;

struct Reader {
    std::string error;

    bool fail(const Element& node, const std::string& what) {
        // Only the first message is kept, so the element where reading broke is the one named,
        // whatever the callers do while the recursion unwinds.
        if (error.empty()) {
            error = what + " at <" + node.name + ">";
        }
        return false;
    }

    // Assigns `out` only on success: containers, numbers and decoded bytes are built in locals
    // first, so a false return leaves the caller's value as it was. Each false return has an error
    // message recorded by fail().
    bool readValue(const Element& node, Value& out, int depth) {
        // parse() starts at depth 0, so values at depth 256 are still read and one at 257 is
        // refused. The XML layer has its own, higher limit, which also covers elements this reader
        // does not descend into, such as children of a <string>.
        if (depth > kMaxDepth) {
            return fail(node, "nesting deeper than " + std::to_string(kMaxDepth));
        }
        const std::string& name = node.name;
        if (name == "dict") {
            ValueMap map;
            if (!readDict(node, map, depth)) {
                return false;
            }
            out = Value(std::move(map));
        } else if (name == "array") {
            ValueVector vector;
            // Items keep document order, and one bad item rejects the whole array rather than
            // leaving a gap that would shift later indexes.
            for (const Element& child : node.children) {
                Value item;
                if (!readValue(child, item, depth + 1)) {
                    return false;
                }
                vector.push_back(std::move(item));
            }
            out = Value(std::move(vector));
        } else if (name == "string" || name == "date") {
            // The text is taken untrimmed, unlike that of numbers, because whitespace in a string
            // is content. A date becomes an ordinary string value here, so writing the tree again
            // yields <string>, not <date>.
            out = Value(node.text);
        } else if (name == "integer") {
            return readInteger(node, out);
        } else if (name == "real") {
            return readReal(node, out);
        } else if (name == "true") {
            out = Value(true);
        } else if (name == "false") {
            out = Value(false);
        } else if (name == "data") {
            std::string bytes;
            if (!base64Decode(node.text, bytes)) {
                return fail(node, "invalid base64 data");
            }
            out = Value(std::move(bytes));
        } else {
            return fail(node, "unknown element");
        }
        return true;
    }

    // Keys and values are siblings, so the children must alternate: keys at indexes 0, 2, 4 and
    // each value right after its key. With <key>, <integer>, <key> the loop reaches i = 2, finds
    // no child at index 3 and fails. An empty <dict> skips the loop and gives an empty map.
    bool readDict(const Element& node, ValueMap& map, int depth) {
        const std::vector<Element>& children = node.children;
        for (size_t i = 0; i < children.size(); i += 2) {
            const Element& key = children[i];
            if (key.name != "key") {
                return fail(key, "value without a <key> in <dict>");
            }
            if (i + 1 >= children.size()) {
                return fail(key, "key \"" + key.text + "\" has no value");
            }
            Value value;
            if (!readValue(children[i + 1], value, depth + 1)) {
                return false;
            }
            // A key that occurs twice keeps the later value. The key text is used exactly as
            // written, surrounding spaces included.
            map[key.text] = std::move(value);
        }
        return true;
    }

    bool readInteger(const Element& node, Value& out) {
        std::string text = trimmed(node.text);
        long long value = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over by
        // hand.
        if (!text.empty() && *begin == '+') {
            ++begin;
        }
        auto [ptr, ec] = std::from_chars(begin, end, value);
        // All of the text must be used: "12abc" stops with ptr at the "a" and is refused. A number
        // beyond the range of long long, such as 9223372036854775808, sets ec and is refused as
        // well, not clamped.
        if (text.empty() || ec != std::errc() || ptr != end) {
            return fail(node, "bad integer \"" + text + "\"");
        }
        out = Value(value);
        return true;
    }

    bool readReal(const Element& node, Value& out) {
        std::string text = trimmed(node.text);
        char* end = nullptr;
        errno = 0;
        double value = std::strtod(text.c_str(), &end);
        // ERANGE on underflow still gives a usable (tiny) value; only reject text that is not
        // a number at all.
        if (text.empty() || end != text.c_str() + text.size()) {
            return fail(node, "bad real \"" + text + "\"");
        }
        out = Value(value);
        return true;
    }

    // Strips whitespace at both ends only: for " 42\n" first is 1 and last is 2, so two characters
    // are kept. Text of nothing but whitespace becomes empty, which both number readers reject.
    static std::string trimmed(const std::string& s) {
        const char* spaces = " \t\r\n";
        size_t first = s.find_first_not_of(spaces);
        if (first == std::string::npos) {
            return "";
        }
        size_t last = s.find_last_not_of(spaces);
        return s.substr(first, last - first + 1);
    }
};

bool isXmlText(const std::string& text) {
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would fall below 0x20; the
        // cast keeps them large, so UTF-8 sequences count as text.
        unsigned char u = static_cast<unsigned char>(c);
        // Carriage returns are folded into newlines by readers, so they count as binary too.
        if (u < 0x20 && u != '\t' && u != '\n') {
            return false;
        }
    }
    return true;
}

// Text as XML character data. Text of nothing but whitespace is written as character
// references, which every reader keeps (some drop a bare run of whitespace).
std::string escaped(const std::string& text) {
    const bool onlySpace = !text.empty() && text.find_first_not_of(" \t\n") == std::string::npos;
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (onlySpace) {
                    // Reached only for space, tab and newline when onlySpace is set, so the codes
                    // are small and positive: a single space is written as "&#32;".
                    out += "&#" + std::to_string(static_cast<int>(c)) + ";";
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// The shortest text that reads back to the same double (not every standard library has the
// floating-point std::to_chars).
std::string shortestText(double value) {
    char buffer[64];
    // 1.5 prints as "2" with one digit, which does not read back equal, and as "1.5" with two,
    // which ends the loop. Seventeen significant digits are enough for any finite double, so the
    // last pass needs no fallback. A NaN never compares equal and simply keeps the text of the
    // last pass.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

// Writes one element on its own line, four spaces per level. Empty text gives the self-closing
// form, which also serves for true, false and empty containers. The name goes out unescaped, so it
// has to be a valid element name; callers pass literals.
void writeLeaf(std::string& out, int depth, const char* name, const std::string& text) {
    out.append(static_cast<size_t>(depth) * 4, ' ');
    if (text.empty()) {
        out += std::string("<") + name + " />\n";
    } else {
        out += std::string("<") + name + ">" + escaped(text) + "</" + name + ">\n";
    }
}

// Recurses once per container level. Here depth only sets the indentation, and each call ends its
// output with a newline so that siblings and closing tags start on a fresh line.
void writeValue(std::string& out, int depth, const Value& value) {
    switch (value.getType()) {
        case Value::Type::Boolean:
            writeLeaf(out, depth, value.asBool() ? "true" : "false", "");
            break;
        case Value::Type::Integer:
            writeLeaf(out, depth, "integer", std::to_string(value.asLongLong()));
            break;
        case Value::Type::Float: {
            writeLeaf(out, depth, "real", shortestText(value.asDouble()));
            break;
        }
        case Value::Type::String:
        case Value::Type::None: {
            std::string text = value.asString();
            // Bytes that XML text cannot carry (a <data> element read earlier, say) go out as
            // base64 data, which reads back as the same string.
            if (isXmlText(text)) {
                writeLeaf(out, depth, "string", text);
            } else {
                writeLeaf(out, depth, "data", base64Encode(text));
            }
            break;
        }
        case Value::Type::Vector: {
            const ValueVector& items = value.asValueVector();
            // An empty container takes the one-line form, which reads back as an element without
            // children and so as an empty vector again.
            if (items.empty()) {
                writeLeaf(out, depth, "array", "");
                break;
            }
            out.append(static_cast<size_t>(depth) * 4, ' ');
            out += "<array>\n";
            for (const Value& item : items) {
                writeValue(out, depth + 1, item);
            }
            out.append(static_cast<size_t>(depth) * 4, ' ');
            out += "</array>\n";
            break;
        }
        case Value::Type::Map: {
            const ValueMap& entries = value.asValueMap();
            if (entries.empty()) {
                writeLeaf(out, depth, "dict", "");
                break;
            }
            out.append(static_cast<size_t>(depth) * 4, ' ');
            out += "<dict>\n";
            for (const auto& [key, item] : entries) {
                // The key goes out immediately before its value at the same level, the alternation
                // that readDict depends on.
                writeLeaf(out, depth + 1, "key", key);
                writeValue(out, depth + 1, item);
            }
            out.append(static_cast<size_t>(depth) * 4, ' ');
            out += "</dict>\n";
            break;
        }
    }
}

std::string serializeValue(const Value& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    // Starts at depth 1 because the root sits inside the <plist> element, which is written without
    // indentation.
    writeValue(out, 1, root);
    out += "</plist>\n";
    return out;
}

// Gives the six-bit value of a base64 character: 'A' is 0, 'a' is 26, '0' is 52. Anything else
// gives -1, '=' included, so the decoder has to deal with padding before it calls this.
int base64Index(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

ParseResult parse(const char* data, size_t size, RootKind expected) {
    ParseResult result;
    if (data == nullptr || size == 0) {
        result.error = "empty document";
        return result;
    }
    xml::Element document;
    if (std::string error = xml::parse(data, size, document); !error.empty()) {
        result.error = error;
        return result;
    }
    const xml::Element* top = &document;
    // The wrapper is optional: a document whose top element is already <dict> or <array> is
    // accepted too. Inside a wrapper only the first child is read.
    if (top->name == "plist") {
        if (top->children.empty()) {
            result.error = "<plist> holds no value";
            return result;
        }
        top = &top->children.front();
    }
    // The kind is checked before any conversion, so callers may call asValueMap() or
    // asValueVector() on the root once the error is empty.
    const char* wanted = expected == RootKind::Dictionary ? "dict" : "array";
    if (top->name != wanted) {
        result.error = "top-level <" + top->name + "> where <" + wanted + "> was expected";
        return result;
    }
    Reader reader;
    // Filled apart from the result, so a failed read hands back an error and no half-built tree.
    Value root;
    if (!reader.readValue(*top, root, 0)) {
        result.error = reader.error;
        return result;
    }
    result.root = std::move(root);
    return result;
}

std::string serialize(const ValueMap& map) {
    return serializeValue(Value(map));
}

std::string serialize(const ValueVector& vector) {
    return serializeValue(Value(vector));
}

std::string base64Encode(const std::string& bytes) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every group of up to three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Packs three bytes into 24 bits and cuts them into four six-bit indexes: "Man" is
        // 0x4D616E, giving 19, 22, 5 and 46, or "TWFu". The unsigned casts stop a negative char
        // from spreading sign bits over its neighbours.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    // One or two bytes are left over. Missing bytes count as zero bits and missing characters
    // become '=': "M" gives "TQ==" and "Ma" gives "TWE=".
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Clears `bytes` first and appends as it goes, so after a false return it may hold the part
// decoded so far. Padding is not required: "TQ" decodes like "TQ==".
bool base64Decode(const std::string& text, std::string& bytes) {
    bytes.clear();
    unsigned accumulator = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        }
        if (c == '=') {
            padding = true;
            continue;
        }
        int index = base64Index(c);
        // Once a '=' has been seen, only whitespace and further '=' may follow.
        if (index < 0 || padding) {
            return false;
        }
        // At most 12 bits are pending after this step. Older bits stay in the accumulator until
        // they shift off the top, which is well defined for unsigned, and the 0xFF mask below
        // keeps them out of the output.
        accumulator = (accumulator << 6) | static_cast<unsigned>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    return true;
}

}  // namespace engine::plist
