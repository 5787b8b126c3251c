#include "hosts/PrintableText.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableText, EscapesControlAndBrokenBytesOnly) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain words, 1.5 #", "plain words, 1.5 #"},
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"tab\tline\r\n", "tab\\x09line\\x0d\\x0a"},
        // C1 controls: the raw byte, and U+009B encoded as UTF-8.
        {"\x9b"
         "2J",
         "\\x9b2J"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        // Not UTF-8: a lone lead byte, a cut sequence, an overlong '/', a surrogate.
        {"\xc3", "\\xc3"},
        {"\xe6\x97", "\\xe6\\x97"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xc2\xa0 kept", "\xc2\xa0 kept"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mossgrove::printable(c.text), c.shown) << c.shown;
    }
}

}  // namespace
