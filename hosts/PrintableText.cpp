/*
 * Turns text from outside into something a terminal can show without acting on it. printable walks
 * the input from the front, asks decodeUtf8 for the next sequence and either copies that sequence
 * whole or writes its bytes as hex escapes. Each turn removes at least one byte, so the loop ends.
 * decodeUtf8 needs a non-empty view, which the loop condition guarantees.
 */
#include "hosts/PrintableText.h"

#include <cstdint>

namespace mossgrove {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point, or 0
// when it is not one (overlong forms and surrogates are not).
size_t decodeUtf8(std::string_view text, uint32_t& codePoint) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isControl(uint32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

}  // namespace

std::string printable(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        uint32_t codePoint = 0;
        size_t length = decodeUtf8(text, codePoint);
        if (length > 0 && !isControl(codePoint)) {
            shown.append(text.substr(0, length));
        } else {
            // A malformed sequence costs one byte only, so C3 41 gives \xc3 and then a plain A,
            // while the encoded control C2 9B is escaped as both its bytes.
            length = length > 0 ? length : 1;
            for (size_t i = 0; i < length; ++i) {
                const auto byte = static_cast<unsigned char>(text[i]);
                shown += "\\x";
                shown += kHex[byte >> 4];
                shown += kHex[byte & 0x0F];
            }
        }
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace mossgrove
