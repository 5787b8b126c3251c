/*
 * Feeds play scripts as text to the parser and checks the commands, frame size and error that come
 * back. A good script yields one command per instruction, with its kind, source line and numbers
 * or name. A bad one yields a message that starts with the line number, and no commands at all.
 * The bad scripts form a table run by a parameterised test, and the last test reads through a path
 * instead of a text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/PlayScript.h"

namespace {

using mossgrove::parsePlayScript;
using mossgrove::PlayScript;
using Kind = mossgrove::ScriptCommand::Kind;

TEST(PlayScript, ReadsEveryCommandWithItsLineAndNumbers) {
    const PlayScript script = parsePlayScript(
        "size 1080 1920   # a phone\n"
        "\n"
        "# a comment line\n"
        "seed 42\n"
        "wait 0.5\n"
        "down 10 20\n"
        "move 11.5 21\n"
        "up 12 22\n"
        "tap 100 200\n"
        "drag 1 2 3 4 0.25\n"
        "key back\n"
        "key menu\n"
        "background\n"
        "foreground\n"
        "lose-context\n"
        "  shot after_fade-2.png  \n");
    ASSERT_EQ(script.error, "");
    EXPECT_EQ(script.frameWidth, 1080);
    EXPECT_EQ(script.frameHeight, 1920);

    struct Expected {
        Kind kind;
        int line;
        std::vector<double> numbers;
    };
    // The numbers can be compared exactly as doubles because the fractions used, 0.5, 11.5 and
    // 0.25, have exact binary forms. A value such as 0.1 would depend on how it is rounded.
    const std::vector<Expected> expected = {
        {Kind::Size, 1, {1080, 1920}}, {Kind::Seed, 4, {42}},
        {Kind::Wait, 5, {0.5}},        {Kind::Down, 6, {10, 20}},
        {Kind::Move, 7, {11.5, 21}},   {Kind::Up, 8, {12, 22}},
        {Kind::Tap, 9, {100, 200}},    {Kind::Drag, 10, {1, 2, 3, 4, 0.25}},
        {Kind::KeyBack, 11, {}},       {Kind::KeyMenu, 12, {}},
        {Kind::Background, 13, {}},    {Kind::Foreground, 14, {}},
        {Kind::LoseContext, 15, {}},   {Kind::Shot, 16, {}},
    };
    // The loop indexes both lists by the same i, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(script.commands.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        EXPECT_EQ(script.commands[i].kind, expected[i].kind);
        EXPECT_EQ(script.commands[i].line, expected[i].line);
        EXPECT_EQ(script.commands[i].numbers, expected[i].numbers);
    }
    // The shot is the last command; its file name is kept in name, and its numbers stay empty.
    EXPECT_EQ(script.commands.back().name, "after_fade-2.png");
}

TEST(PlayScript, DefaultsToTheTabletFrameAndAcceptsAnEmptyScript) {
    // These are a text with nothing in it, one with only comments and blanks, and one whose
    // command sets no size. All three keep the 768 by 1024 frame.
    for (const char* text : {"", "# nothing\n\n   \n", "wait 1"}) {
        const PlayScript script = parsePlayScript(text);
        EXPECT_EQ(script.error, "") << text;
        EXPECT_EQ(script.frameWidth, 768) << text;
        EXPECT_EQ(script.frameHeight, 1024) << text;
    }
}

TEST(PlayScript, LastLineWithoutNewlineAndWindowsLineEndsAreRead) {
    const PlayScript script = parsePlayScript("wait 1\r\ntap 5 6\r\nshot a.png");
    // A carriage return is not part of the last word: "6\r" must still be a number.
    ASSERT_EQ(script.error, "");
    // The third command comes from the line without a newline, so a parser that dropped it would
    // stop here before the indexing below.
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[1].numbers, (std::vector<double>{5, 6}));
    EXPECT_EQ(script.commands[2].name, "a.png");
}

TEST(PlayScript, AByteOrderMarkStartsTheScriptUnseen) {
    // The three bytes are the UTF-8 byte-order mark. A hex escape runs on over every hex digit
    // that follows, so it ends properly here only because "s" is not one; a word starting with a
    // to f would need a split literal.
    const PlayScript script = parsePlayScript("\xEF\xBB\xBFsize 1080 1920\nwait 1\n");
    ASSERT_EQ(script.error, "");
    EXPECT_EQ(script.frameWidth, 1080);
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[1].line, 2);
}

struct BadScript {
    const char* text;
    const char* error;  // the start of the expected message
};

// The script on one line, so that test names stay readable.
void PrintTo(const BadScript& bad, std::ostream* out) {
    // A newline prints as a bar, so "tap 1\n" shows as "tap 1|".
    for (const char* c = bad.text; *c; ++c) {
        *out << (*c == '\n' ? '|' : *c);
    }
}

class PlayScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(PlayScriptErrors, NameTheLineAndLeaveNoCommands) {
    const PlayScript script = parsePlayScript(GetParam().text);
    // rfind from 0 matches only at the start, so the line number is always compared while a row
    // may leave out the end of the message.
    EXPECT_EQ(script.error.rfind(GetParam().error, 0), 0u)
        << "got \"" << script.error << "\" for:\n"
        << GetParam().text;
    // Good commands before the bad line are dropped too: "wait 1" followed by an unknown word
    // leaves none, so a faulty script cannot run halfway.
    EXPECT_TRUE(script.commands.empty());
}

const BadScript kBadScripts[] = {
    {"wait 1\njump 3 4\n", "line 2: unknown command \"jump\""},
    {"tap 1\n", "line 1: \"tap\" wants 2 number(s)"},
    {"tap 1 2 3\n", "line 1: \"tap\" wants 2 number(s)"},
    {"# c\n\ndrag 1 2 3 4\n", "line 3: \"drag\" wants 5 number(s)"},
    {"wait soon\n", "line 1: \"soon\" is not a number"},
    {"tap 1x 2\n", "line 1: \"1x\" is not a number"},
    {"wait nan\n", "line 1: \"nan\" is not a number"},
    {"wait inf\n", "line 1: \"inf\" is not a number"},
    {"wait -1\n", "line 1: seconds must be from 0 to 3600"},
    {"drag 0 0 1 1 5000\n", "line 1: seconds must be from 0 to 3600"},
    {"wait 1\nsize 100 100\n", "line 2: \"size\" must come first"},
    {"size 0 100\n", "line 1: \"size\" wants two whole numbers"},
    {"size 100.5 100\n", "line 1: \"size\" wants two whole numbers"},
    {"size 9000 100\n", "line 1: \"size\" wants two whole numbers"},
    {"seed -1\n", "line 1: \"seed\" wants a whole number"},
    {"seed 4294967296\n", "line 1: \"seed\" wants a whole number"},
    {"seed 1.5\n", "line 1: \"seed\" wants a whole number"},
    {"key home\n", "line 1: \"key\" wants \"back\" or \"menu\""},
    {"key\n", "line 1: \"key\" wants \"back\" or \"menu\""},
    {"background now\n", "line 1: \"background\" wants 0 number(s)"},
    // Screenshot names stay inside the output folder and are PNG files.
    {"shot ../escape.png\n", "line 1: \"shot\" wants one plain file name"},
    {"shot /tmp/a.png\n", "line 1: \"shot\" wants one plain file name"},
    {"shot .png\n", "line 1: \"shot\" wants one plain file name"},
    {"shot a.jpg\n", "line 1: \"shot\" wants one plain file name"},
    {"shot a.png b.png\n", "line 1: \"shot\" wants one plain file name"},
    {"shot\n", "line 1: \"shot\" wants one plain file name"},
    // Control bytes of a bad line are shown escaped, not sent raw to the terminal.
    {"wait 1\n\x1b[2Jjump\n", "line 2: unknown command \"\\x1b[2Jjump\""},
    {"tap 1 2\x01\n", "line 1: \"2\\x01\" is not a number"},
    // Only the first line may carry the byte-order mark.
    {"\xEF\xBB\xBF\xEF\xBB\xBFwait 1\n", "line 1: unknown command \"\xEF\xBB\xBFwait\""},
};

// Test names carry the row's index, so adding new rows at the end keeps the existing names.
INSTANTIATE_TEST_SUITE_P(Table, PlayScriptErrors, ::testing::ValuesIn(kBadScripts));

TEST(PlayScript, UnreadableFileIsAnError) {
    // A folder opens like a file and used to read as an empty script that ran nothing.
    for (const std::string& path :
         {std::string("/nonexistent/dir/tour.script"), std::string(::testing::TempDir())}) {
        // The first path does not exist; the second is a folder that does, so a check for
        // existence alone would not catch both.
        const PlayScript script = mossgrove::loadPlayScript(path);
        EXPECT_NE(script.error.find("cannot read the script \"" + path + "\""), std::string::npos)
            << script.error;
        EXPECT_TRUE(script.commands.empty());
    }
}

}  // namespace
