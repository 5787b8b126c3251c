/*
 * Checks how the host's command-line parser turns a list of arguments into options or an error
 * message. Tests of accepted lines look at the error before the option fields, because the parser
 * reports trouble through that text. Rejected lines sit in one table, and a parameterised test
 * runs once for each row and looks for the expected words in the message. Two further tests cover
 * the version text and the help text that go with the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/HostOptions.h"

namespace {

using mossgrove::ParsedOptions;
using mossgrove::parseHostOptions;

TEST(HostOptions, ReadsEveryOption) {
    // The texts and numbers given to the options all differ, so a value stored in the wrong field
    // fails a check below. The seed 4294967295 is 2^32 - 1, the largest that fits 32 unsigned
    // bits; the table of bad lines holds the next number up.
    const ParsedOptions parsed = parseHostOptions({"--headless",
                                                   "--script",
                                                   "a.script",
                                                   "--out",
                                                   "shots",
                                                   "--size",
                                                   "1080x1920",
                                                   "--zoom",
                                                   "0.5",
                                                   "--data",
                                                   "d",
                                                   "--album",
                                                   "al",
                                                   "--audio-log",
                                                   "audio.log",
                                                   "--log",
                                                   "log.txt",
                                                   "--seed",
                                                   "4294967295",
                                                   "--draw-every-frame",
                                                   "--deny-permissions",
                                                   "--resources",
                                                   "res"});
    // ASSERT ends the test here on a parse error, since the fields would then only add a string of
    // misleading failures.
    ASSERT_EQ(parsed.error, "");
    const mossgrove::HostOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptPath, "a.script");
    EXPECT_EQ(o.outDirectory, "shots");
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 1920);
    EXPECT_FLOAT_EQ(o.zoom, 0.5f);
    EXPECT_EQ(o.dataDirectory, "d");
    EXPECT_EQ(o.albumDirectory, "al");
    EXPECT_EQ(o.audioLogPath, "audio.log");
    EXPECT_EQ(o.logPath, "log.txt");
    // This must be an ASSERT: reading *o.seed from an empty optional on the next line would be
    // undefined behaviour.
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_TRUE(o.drawEveryFrame);
    EXPECT_TRUE(o.denyPermissions);
    EXPECT_EQ(o.resourceDirectory, "res");
    EXPECT_FALSE(o.showHelp);
}

TEST(HostOptions, NothingMeansAWindowWithDefaults) {
    const ParsedOptions parsed = parseHostOptions({});
    EXPECT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.options.headless);
    // Zero can stand for "no size given" because no accepted --size yields it: the bad line
    // "0x100" is refused.
    EXPECT_EQ(parsed.options.frameWidth, 0);
    // The seed is optional rather than zero by default, so a caller can tell a missing --seed from
    // a given number.
    EXPECT_FALSE(parsed.options.seed.has_value());
}

// Asking for help lifts the rule that --headless needs a script; the table below expects an error
// for --headless alone.
TEST(HostOptions, HelpNeedsNoScriptEvenHeadless) {
    // Only the first list names its type. The compiler deduces the element type from it, and the
    // plain braced lists after it convert to that type, so keep the named one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--headless", "--help"}}) {
        const ParsedOptions parsed = parseHostOptions(args);
        EXPECT_EQ(parsed.error, "") << args[0];
        EXPECT_TRUE(parsed.options.showHelp) << args[0];
    }
}

// Both value forms, a unique prefix, and "--" ending the options give the same result.
TEST(HostOptions, TakesValuesInEitherFormAndEndsAtTwoDashes) {
    for (const std::vector<std::string>& args : {
             // In the last list each shortened name fits one option only: "--si" is --size, while
             // "--s" would also fit --script and --seed. In "--out=a=b" the first "=" ends the
             // name and the second belongs to the value, giving "a=b".
             std::vector<std::string>{"--size", "1080x1920", "--seed", "7", "--out", "a=b"},
             {"--size=1080x1920", "--seed=7", "--out=a=b"},
             {"--si=1080x1920", "--see", "7", "--ou", "a=b", "--"},
         }) {
        const ParsedOptions parsed = parseHostOptions(args);
        ASSERT_EQ(parsed.error, "") << args[0];
        EXPECT_EQ(parsed.options.frameWidth, 1080) << args[0];
        EXPECT_EQ(parsed.options.frameHeight, 1920) << args[0];
        // Comparing the optional with 7u directly also fails when it is empty, so no has_value()
        // check is needed first.
        EXPECT_EQ(parsed.options.seed, 7u) << args[0];
        EXPECT_EQ(parsed.options.outDirectory, "a=b") << args[0];
    }
    // A value may look like an option; an empty one is kept as given.
    const ParsedOptions dashed = parseHostOptions({"--log", "--headless", "--out="});
    ASSERT_EQ(dashed.error, "");
    // --log takes the next argument whatever it looks like, so "--headless" becomes the path and
    // the switch itself stays off.
    EXPECT_EQ(dashed.options.logPath, "--headless");
    EXPECT_FALSE(dashed.options.headless);
    EXPECT_EQ(dashed.options.outDirectory, "");
}

TEST(HostOptions, VersionNeedsNothingElse) {
    // --headless without a script is an error on its own, so this pair shows that --version lifts
    // that rule just as --help does.
    const ParsedOptions parsed = parseHostOptions({"--headless", "--version"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.showVersion);
    // rfind with start 0 can match only at the very beginning, so this is a prefix test. What
    // follows the name is left open, and a new version number does not break it.
    EXPECT_EQ(mossgrove::hostVersion().rfind("mossgrove ", 0), 0u);
}

TEST(HostOptions, HelpNamesEveryOptionAndExitCode) {
    const std::string usage = mossgrove::hostUsage();
    // The list is written by hand, not taken from the parser, so a new option goes unchecked until
    // it is added here. The spaces around the exit codes keep "  2 " from matching a 2 inside a
    // longer number.
    for (const char* part : {"--headless",
                             "--script FILE",
                             "--out DIR",
                             "(default: out)",
                             "--size WxH",
                             "--zoom F",
                             "--draw-every-frame",
                             "--data DIR",
                             "--album DIR",
                             "--audio-log FILE",
                             "--log FILE",
                             "--seed N",
                             "(default: 1)",
                             "--deny-permissions",
                             "--resources DIR",
                             "--help",
                             "--version",
                             "--opt=VALUE",
                             "Exit codes",
                             "  2 ",
                             "  130 ",
                             "  143 "}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
}

struct BadLine {
    std::vector<std::string> arguments;
    const char* error;  // a part of the expected message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadLine. The brackets keep empty arguments visible: {"--seed", ""} prints as [--seed][].
void PrintTo(const BadLine& bad, std::ostream* out) {
    for (const std::string& argument : bad.arguments) {
        *out << "[" << argument << "]";
    }
}

class HostOptionErrors : public ::testing::TestWithParam<BadLine> {};

// The expected words may stand anywhere in the message. Nothing is checked about the options that
// a failed parse returns.
TEST_P(HostOptionErrors, AreNamed) {
    const ParsedOptions parsed = parseHostOptions(GetParam().arguments);
    EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos)
        << "got \"" << parsed.error << "\"";
}

// Several rows sit at an edge. 4294967296 is one more than the largest seed accepted above. "-hx"
// is read as -h followed by -x, so the message names "-x". "--fullscreen=1" is reported without
// its value. "--d" begins three options, and the message lists them all, so another option
// starting with "--d" changes that row.
const BadLine kBadLines[] = {
    {{"--fullscreen"}, "unknown option \"--fullscreen\""},
    {{"--headless", "--script", "a", "extra"}, "unknown option \"extra\""},
    {{"--script"}, "option --script needs a value"},
    {{"--headless", "--script", "a", "--out"}, "option --out needs a value"},
    {{"--headless"}, "--headless needs --script FILE"},
    {{"--script", "a.script"}, "--script is for --headless runs"},
    {{"--size", "1080"}, "--size wants WxH"},
    {{"--size", "1080x"}, "--size wants WxH"},
    {{"--size", "x1920"}, "--size wants WxH"},
    {{"--size", "0x100"}, "--size wants WxH"},
    {{"--size", "-5x100"}, "--size wants WxH"},
    {{"--size", "100x100x2"}, "--size wants WxH"},
    {{"--size", "20000x100"}, "--size wants WxH"},
    {{"--zoom", "0"}, "--zoom wants a number"},
    {{"--zoom", "big"}, "--zoom wants a number"},
    {{"--zoom", "nan"}, "--zoom wants a number"},
    {{"--zoom", "17"}, "--zoom wants a number"},
    {{"--seed", "-1"}, "--seed wants a whole number"},
    {{"--seed", "4294967296"}, "--seed wants a whole number"},
    {{"--seed", "12abc"}, "--seed wants a whole number"},
    {{"--seed", ""}, "--seed wants a whole number"},
    {{"--seed="}, "--seed wants a whole number"},
    {{"--size=big"}, "--size wants WxH with positive whole numbers, got \"big\""},
    {{"--headless=yes"}, "option --headless takes no value"},
    {{"--fullscreen=1"}, "unknown option \"--fullscreen\""},
    {{"-x"}, "unknown option \"-x\""},
    {{"-hx"}, "unknown option \"-x\""},
    {{"--d", "x"}, "option \"--d\" is ambiguous: --draw-every-frame, --data, --deny-permissions"},
    {{"--", "a.script"}, "unexpected argument \"a.script\" after --"},
    {{"--log", "x", "--", "--headless"}, "unexpected argument \"--headless\" after --"},
    // An option's value that is "--" does not end the options.
    {{"--out", "--", "extra"}, "unknown option \"extra\""},
    // Control bytes are shown escaped, never sent raw to the terminal.
    {{"--\x1b[2J"}, "unknown option \"--\\x1b[2J\""},
    {{"--zoom", "1\n2"}, "got \"1\\x0a2\""},
};

// Each row becomes a test of its own, named by its index, as in Table/HostOptionErrors.AreNamed/0.
// A row put in the middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Table, HostOptionErrors, ::testing::ValuesIn(kBadLines));

}  // namespace
