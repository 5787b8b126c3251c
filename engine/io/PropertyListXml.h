#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The XML reader behind the property lists, in two forms the build picks from: pugixml on the
// desktop (PropertyListXmlPugi.cpp) and rapidxml in the browser (web/PropertyListXmlRapid.cpp).
// Both give the same small tree, so that what a property list means is decided in one place.
namespace engine::plist::xml {

struct Element {
    std::string name;
    // The element's first run of text (character references expanded); a run of only
    // whitespace is kept when it is the element's only content.
    std::string text;
    std::vector<Element> children;  // elements only, in document order
};

// Elements nested deeper than this are refused by the reader, whatever their content, so that
// hostile nesting cannot exhaust the stack.
constexpr int kMaxNesting = 512;

// The document element into `root`. "" on success, else what is wrong and where.
std::string parse(const char* data, size_t size, Element& root);

}  // namespace engine::plist::xml
