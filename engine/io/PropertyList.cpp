#include "engine/io/PropertyList.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

namespace engine::plist {

namespace {

// Deep enough for any real document, shallow enough that hostile nesting cannot exhaust the
// stack of the recursive reader.
constexpr int kMaxDepth = 256;

struct Reader {
    std::string error;

    bool fail(const pugi::xml_node& node, const std::string& what) {
        if (error.empty()) {
            error = what + " at <" + std::string(node.name()) + ">";
        }
        return false;
    }

    bool readValue(const pugi::xml_node& node, Value& out, int depth) {
        if (depth > kMaxDepth) {
            return fail(node, "nesting deeper than " + std::to_string(kMaxDepth));
        }
        const std::string name = node.name();
        if (name == "dict") {
            ValueMap map;
            if (!readDict(node, map, depth)) {
                return false;
            }
            out = Value(std::move(map));
        } else if (name == "array") {
            ValueVector vector;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) {
                    continue;
                }
                Value item;
                if (!readValue(child, item, depth + 1)) {
                    return false;
                }
                vector.push_back(std::move(item));
            }
            out = Value(std::move(vector));
        } else if (name == "string" || name == "date") {
            out = Value(std::string(node.child_value()));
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
            if (!base64Decode(node.child_value(), bytes)) {
                return fail(node, "invalid base64 data");
            }
            out = Value(std::move(bytes));
        } else {
            return fail(node, "unknown element");
        }
        return true;
    }

    bool readDict(const pugi::xml_node& node, ValueMap& map, int depth) {
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            while (n && n.type() != pugi::node_element) {
                n = n.next_sibling();
            }
            return n;
        };
        for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
            if (std::string(child.name()) != "key") {
                return fail(child, "value without a <key> in <dict>");
            }
            pugi::xml_node valueNode = nextElement(child.next_sibling());
            if (!valueNode) {
                return fail(child, std::string("key \"") + child.child_value() + "\" has no value");
            }
            Value value;
            if (!readValue(valueNode, value, depth + 1)) {
                return false;
            }
            map[child.child_value()] = std::move(value);
            child = valueNode;
        }
        return true;
    }

    bool readInteger(const pugi::xml_node& node, Value& out) {
        std::string text = trimmed(node.child_value());
        long long value = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        if (!text.empty() && *begin == '+') {
            ++begin;
        }
        auto [ptr, ec] = std::from_chars(begin, end, value);
        if (text.empty() || ec != std::errc() || ptr != end) {
            return fail(node, "bad integer \"" + text + "\"");
        }
        out = Value(value);
        return true;
    }

    bool readReal(const pugi::xml_node& node, Value& out) {
        std::string text = trimmed(node.child_value());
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

    static std::string trimmed(const char* text) {
        std::string s(text);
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
        unsigned char u = static_cast<unsigned char>(c);
        // Carriage returns are folded into newlines by readers, so they count as binary too.
        if (u < 0x20 && u != '\t' && u != '\n') {
            return false;
        }
    }
    return true;
}

void writeValue(pugi::xml_node parent, const Value& value) {
    switch (value.getType()) {
        case Value::Type::Boolean:
            parent.append_child(value.asBool() ? "true" : "false");
            break;
        case Value::Type::Integer:
            parent.append_child("integer").text().set(std::to_string(value.asLongLong()).c_str());
            break;
        case Value::Type::Float: {
            // Shortest text that reads back to the same double.
            char buffer[64];
            auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value.asDouble());
            std::string text = ec == std::errc() ? std::string(buffer, ptr) : "0";
            parent.append_child("real").text().set(text.c_str());
            break;
        }
        case Value::Type::String:
        case Value::Type::None: {
            std::string text = value.asString();
            // Bytes that XML text cannot carry (a <data> element read earlier, say) go out as
            // base64 data, which reads back as the same string.
            if (isXmlText(text)) {
                parent.append_child("string").text().set(text.c_str());
            } else {
                parent.append_child("data").text().set(base64Encode(text).c_str());
            }
            break;
        }
        case Value::Type::Vector: {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asValueVector()) {
                writeValue(array, item);
            }
            break;
        }
        case Value::Type::Map: {
            pugi::xml_node dict = parent.append_child("dict");
            for (const auto& [key, item] : value.asValueMap()) {
                dict.append_child("key").text().set(key.c_str());
                writeValue(dict, item);
            }
            break;
        }
    }
}

std::string serializeValue(const Value& root) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plistNode = doc.append_child("plist");
    plistNode.append_attribute("version") = "1.0";
    writeValue(plistNode, root);
    std::ostringstream out;
    doc.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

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
    pugi::xml_document doc;
    // Keep a string that is only whitespace; drop the indentation between elements.
    pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        result.error =
            std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return result;
    }
    pugi::xml_node top = doc.document_element();
    if (std::string(top.name()) == "plist") {
        top =
            top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!top) {
            result.error = "<plist> holds no value";
            return result;
        }
    }
    const char* wanted = expected == RootKind::Dictionary ? "dict" : "array";
    if (std::string(top.name()) != wanted) {
        result.error =
            std::string("top-level <") + top.name() + "> where <" + wanted + "> was expected";
        return result;
    }
    Reader reader;
    Value root;
    if (!reader.readValue(top, root, 0)) {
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
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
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
        if (index < 0 || padding) {
            return false;
        }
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
