/*
 * Reads property lists through `FileUtils` and checks both the values that come back and the log
 * lines left behind. Fixture files cover each value type and a set of broken documents; a round
 * trip through a temporary folder covers writing, and strings in memory cover input that must be
 * refused. Refusal has one shape throughout: an empty map or vector and exactly one log line. The
 * fixture turns standard error logging off around each test, and the tests count lines with a
 * `ScopedLogCapture` opened before the read.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/TempFolder.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

// Ends with a slash because the tests append bare file names to it.
const std::string kFixtures = std::string(MOSSGROVE_SOURCE_DIR) + "/tests/engine/io/fixtures/";

class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override { setStandardErrorLogging(false); }
    // Logging is a process-wide switch, so it has to be turned on again for the tests that run
    // after this one.
    void TearDown() override { setStandardErrorLogging(true); }
    static FileUtils& files() { return FileUtils::getInstance(); }
};

TEST_F(PropertyListTest, ReadsEveryType) {
    ScopedLogCapture log;
    ValueMap map = files().getValueMapFromFile(kFixtures + "every-type.plist");
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(map["string"], Value("Moss & grove"));
    EXPECT_EQ(map["blank"], Value("  "));
    EXPECT_EQ(map["empty"], Value(""));
    EXPECT_EQ(map["integer"], Value(-42));
    // 9007199254740993 is 2^53 + 1, the first positive integer a double cannot hold. A reader that
    // went through double would return 9007199254740992 and fail here.
    EXPECT_EQ(map["big"], Value(9007199254740993LL)) << "integers are not squeezed through double";
    EXPECT_EQ(map["real"], Value(2.5e-3));
    EXPECT_EQ(map["yes"], Value(true));
    EXPECT_EQ(map["no"], Value(false));
    EXPECT_EQ(map["data"], Value("Hello"));
    EXPECT_EQ(map["date"], Value("2026-12-22T10:00:00Z"));
    EXPECT_EQ(map["list"], Value(ValueVector{Value(1), Value(ValueVector{}), Value(ValueMap{})}));
    EXPECT_EQ(map["table"], Value(ValueMap{{"inner", Value(-1.0)}}));
    // The twelve keys looked up above must be all there are, so an extra entry in the result fails
    // here.
    EXPECT_EQ(map.size(), 12u);
}

TEST_F(PropertyListTest, ReadsAnArrayDocument) {
    ValueVector vector = files().getValueVectorFromFile(kFixtures + "array.plist");
    const ValueVector expected = {Value("hat"), Value(-7),
                                  Value(ValueMap{{"nested", Value(true)}})};
    EXPECT_EQ(vector, expected);
}

TEST_F(PropertyListTest, BadFilesGiveAnEmptyResultAndOneLineNamingFileAndFault) {
    testsupport::ExpectedErrors expectedErrors({"Malformed property list", "File not found"});
    struct Case {
        const char* file;
        const char* fault;  // a phrase the log line must carry
        // Picks the array reader instead of the map reader. Cases that leave it out expect a
        // dictionary, which is why `array.plist` fails as one and `every-type.plist` fails as the
        // other.
        bool asArray = false;
    };
    const Case cases[] = {
        {"malformed.plist", "Malformed"},
        {"truncated.plist", "Malformed"},
        {"bad-integer.plist", "bad integer \"twelve\""},
        {"key-without-value.plist", "key \"lonely\" has no value"},
        {"array.plist", "where <dict> was expected"},
        {"every-type.plist", "where <array> was expected", true},
        {"missing.plist", "not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kFixtures + c.file;
        // Opened anew for each case, so the count of one line below belongs to this file alone.
        ScopedLogCapture log;
        if (c.asArray) {
            EXPECT_TRUE(files().getValueVectorFromFile(path).empty());
        } else {
            EXPECT_TRUE(files().getValueMapFromFile(path).empty());
        }
        // Stops the test when the count is wrong, because the lines below read element 0.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string line = log.lines()[0].message;
        EXPECT_NE(line.find(c.file), std::string::npos) << line;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    }
}

TEST_F(PropertyListTest, WrittenMapsReadBackUnchanged) {
    std::string allBytes;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        allBytes += static_cast<char>(b);
    }
    // The numbers sit at the edges of their types: both ends of long long, and 5e-324, the
    // smallest positive double. 0.1 and 0.1f differ once widened to double, so the writer must
    // print enough digits to keep them apart. The strings with markup, line breaks or only blanks
    // fail if escaping is missed or white space is trimmed.
    const ValueMap original = {
        {"text", Value("leaf <green> & \"wet\"")},
        {"multiline", Value("one\ntwo\tthree")},
        {"blank", Value(" ")},
        {"empty", Value("")},
        {"zero", Value(0)},
        {"min", Value(static_cast<long long>(LLONG_MIN))},
        {"max", Value(static_cast<long long>(LLONG_MAX))},
        {"tenth", Value(0.1)},
        {"floatTenth", Value(0.1f)},
        {"tiny", Value(5e-324)},
        {"yes", Value(true)},
        {"no", Value(false)},
        // Written as base64 data because XML text cannot hold them; lengths cover every padding.
        {"bytes", Value(allBytes)},
        {"oneByte", Value(std::string(1, '\x01'))},
        {"twoBytes", Value(std::string("\x02\x03", 2))},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{}), Value(3.5)})},
        {"nested", Value(ValueMap{{"deeper", Value(ValueMap{{"k", Value("v")}})}})},
        {"key with spaces & <marks>", Value(1)},
    };
    testing::TempFolder folder;
    const std::string path = folder.path() + "round.plist";
    ASSERT_TRUE(files().writeValueMapToFile(original, path));
    EXPECT_EQ(files().getValueMapFromFile(path), original);
}

TEST_F(PropertyListTest, HostileInputInMemoryIsRefusedWithoutCrashing) {
    testsupport::ExpectedErrors expectedErrors({"Malformed property list"});
    std::string deep;
    // A hundred thousand open arrays would exhaust the stack of a parser that recursed once per
    // level without a limit.
    for (int i = 0; i < 100000; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 100000; ++i) {
        deep += "</array>";
    }
    const std::string deepDocument = "<plist><dict><key>k</key>" + deep + "</dict></plist>";
    const std::string cases[] = {
        deepDocument,
        "",
        "not xml at all",
        "<plist version=\"1.0\"></plist>",
        "<plist><dict><key>k</key><data>@@@</data></dict></plist>",
        "<plist><dict><key>k</key><widget/></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
    };
    for (const std::string& text : cases) {
        // Cut to 60 characters because the first case is about 1.5 million characters long and
        // would flood a failure message.
        SCOPED_TRACE(text.substr(0, 60));
        ScopedLogCapture log;
        EXPECT_TRUE(files().getValueMapFromData(text.data(), text.size()).empty());
        EXPECT_EQ(log.lines().size(), 1u);
    }
    // The blanks around the 5 also show that white space inside an integer element is ignored.
    const std::string good = "<dict><key>k</key><integer> 5 </integer></dict>";
    EXPECT_EQ(files().getValueMapFromData(good.data(), good.size()), (ValueMap{{"k", Value(5)}}))
        << "a bare <dict> without the <plist> wrapper is accepted";
}

}  // namespace
}  // namespace engine
