// rapidxml, which compiles to WebAssembly. Its parser recurses once per level of nesting and
// reports errors by throwing (or, without exceptions, through a handler that must not return),
// so the nesting is measured before it parses and its errors leave through a long jump.
#define RAPIDXML_NO_EXCEPTIONS
#include <rapidxml.hpp>

#include <csetjmp>
#include <string>
#include <vector>

#include "engine/io/PropertyListXml.h"

namespace {

std::jmp_buf* s_errorJump = nullptr;
const char* s_errorWhat = nullptr;
const char* s_errorWhere = nullptr;

}  // namespace

namespace rapidxml {

// Called by the parser on malformed input; returns to parse() below.
void parse_error_handler(const char* what, void* where) {
    s_errorWhat = what;
    s_errorWhere = static_cast<const char*>(where);
    std::longjmp(*s_errorJump, 1);
}

}  // namespace rapidxml

namespace engine::plist::xml {

namespace {

// The index of the '>' that ends the tag whose text goes on at `from` (quoted attribute values
// may hold '>'), or the text's size when the tag never ends.
size_t endOfTag(const std::string& text, size_t from) {
    char quote = 0;
    for (; from < text.size(); ++from) {
        const char c = text[from];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    return from;
}

// The deepest element nesting of the text, stopping early once it passes the limit. Comments,
// CDATA sections, processing instructions and declarations do not nest; quoted attribute
// values may hold '>' and "/>".
int maximumNesting(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    size_t i = 0;
    auto skipPast = [&](const char* end) {
        const size_t found = text.find(end, i);
        i = found == std::string::npos ? text.size() : found + std::char_traits<char>::length(end);
    };
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            skipPast("?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            skipPast(">");
        } else if (text.compare(i, 2, "</") == 0) {
            --depth;
            skipPast(">");
        } else {
            const size_t j = endOfTag(text, i + 1);
            const bool selfClosing = j < text.size() && text[j - 1] == '/';
            if (!selfClosing && ++depth > deepest) {
                deepest = depth;
                if (deepest > kMaxNesting) {
                    return deepest;
                }
            }
            i = j;
        }
    }
    return deepest;
}

// rapidxml drops a run of only whitespace that is an element's whole content; pugixml (and the
// desktop) keep it. Such a run is read back from the untouched text: the names point into the
// parsed copy at the same offsets.
std::string wholeWhitespaceContent(const std::string& text, size_t nameEnd) {
    const size_t i = endOfTag(text, nameEnd);
    if (i >= text.size() || text[i - 1] == '/') {
        return {};
    }
    const size_t start = i + 1;
    const size_t end = text.find('<', start);
    if (end == std::string::npos || text.compare(end, 2, "</") != 0) {
        return {};
    }
    return text.substr(start, end - start);
}

void copy(const rapidxml::xml_node<>* node, Element& out, const std::string& text,
          const char* base) {
    out.name.assign(node->name(), node->name_size());
    for (const rapidxml::xml_node<>* child = node->first_node(); child;
         child = child->next_sibling()) {
        if (child->type() == rapidxml::node_element) {
            out.children.emplace_back();
            copy(child, out.children.back(), text, base);
        } else if (out.text.empty() && (child->type() == rapidxml::node_data ||
                                        child->type() == rapidxml::node_cdata)) {
            out.text.assign(child->value(), child->value_size());
        }
    }
    if (!node->first_node()) {
        out.text = wholeWhitespaceContent(
            text, static_cast<size_t>(node->name() - base) + node->name_size());
    }
}

}  // namespace

std::string parse(const char* data, size_t size, Element& root) {
    std::string text(data, size);
    if (maximumNesting(text) > kMaxNesting) {
        return "elements nested deeper than " + std::to_string(kMaxNesting);
    }
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    std::jmp_buf jump;
    s_errorJump = &jump;
    if (setjmp(jump) != 0) {
        s_errorJump = nullptr;
        const long offset = s_errorWhere ? s_errorWhere - buffer.data() : -1;
        return std::string(s_errorWhat ? s_errorWhat : "parse error") + " at offset " +
               std::to_string(offset);
    }
    doc.parse<rapidxml::parse_validate_closing_tags>(buffer.data());
    s_errorJump = nullptr;
    const rapidxml::xml_node<>* top = doc.first_node();
    while (top && top->type() != rapidxml::node_element) {
        top = top->next_sibling();
    }
    if (!top) {
        return "no document element";
    }
    copy(top, root, text, buffer.data());
    return {};
}

}  // namespace engine::plist::xml
