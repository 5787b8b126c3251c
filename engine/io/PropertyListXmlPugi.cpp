#include <pugixml.hpp>

#include "engine/io/PropertyListXml.h"

namespace engine::plist::xml {

namespace {

// pugixml's parser does not recurse; this copy does, so it stops at the nesting limit.
bool copy(const pugi::xml_node& node, Element& out, int depth, std::string& error) {
    if (depth > kMaxNesting) {
        error = "elements nested deeper than " + std::to_string(kMaxNesting);
        return false;
    }
    out.name = node.name();
    out.text = node.child_value();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        out.children.emplace_back();
        if (!copy(child, out.children.back(), depth + 1, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string parse(const char* data, size_t size, Element& root) {
    pugi::xml_document doc;
    // Keep a string that is only whitespace; drop the indentation between elements.
    pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        return std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    }
    pugi::xml_node top = doc.document_element();
    if (!top) {
        return "no document element";
    }
    std::string error;
    copy(top, root, 0, error);
    return error;
}

}  // namespace engine::plist::xml
