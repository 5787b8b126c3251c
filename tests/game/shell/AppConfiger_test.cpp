/*
 * Checks how AppConfiger turns a source string into a loaded configuration and what it keeps when
 * a source cannot be used. The fixture writes small plists into one folder the file lookup
 * searches and one it does not, then each test passes a source to setConfigDataSource and reads
 * the result through getSoundInfo. A recorder collects assertion messages, so a refused source is
 * judged both by its messages and by the sound entry still in place.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Classes/Depends/AppConfiger-x/AppConfiger.h"
#include "ShellFixture.h"
#include "engine/base/Log.h"
#include "support/AssertionRecorder.h"
#include "support/FailureListener.h"

namespace {

// The stream closes when the function returns, so the whole plist is on disk before a test loads
// it.
void writePlist(const std::string& path, const std::string& body) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << body << "</dict>\n</plist>\n";
}

// Both strings go into the XML unescaped, so they must not contain characters such as & or <.
std::string soundEntry(const char* name, const char* file) {
    return std::string("<key>SoundInfo</key><dict><key>") + name +
           "</key><dict><key>FileName</key><string>" + file + "</string></dict></dict>\n";
}

// A missing table or name gives an empty string, so the caller's comparison fails with a readable
// value.
std::string fileOf(const cpp_cgame::AppConfiger& configer, const char* name) {
    const engine::ValueMap* info = configer.getSoundInfo();
    if (!info || !info->count(name)) {
        return {};
    }
    return info->at(name).asValueMap().at("FileName").asString();
}

// A search-path folder with "named.plist", and "absolute.plist" in a folder outside the paths.
class AppConfigerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string searched = shelltest::freshDirectory("shell_config_searched");
        const std::string outside = shelltest::freshDirectory("shell_config_outside");
        // Both plists use the same key with different file names, so the value read back tells
        // which plist was loaded.
        writePlist(searched + "/named.plist", soundEntry("ButtonMusic", "from_search_path.ogg"));
        m_absolute = outside + "/absolute.plist";
        writePlist(m_absolute, soundEntry("ButtonMusic", "from_absolute_path.ogg"));
        writePlist(outside + "/nosound.plist", "<key>Other</key><string>x</string>\n");
        m_noSoundInfo = outside + "/nosound.plist";
        engine::FileUtils::getInstance().setDefaultResourceRootPath(searched);
        engine::FileUtils::getInstance().setSearchPaths({});
    }

    cpp_cgame::AppConfiger m_configer;
    std::string m_absolute;
    std::string m_noSoundInfo;
};

TEST_F(AppConfigerTest, SourceFormsLoadFromTheRightPlace) {
    m_configer.setConfigDataSource("named.plist");
    EXPECT_EQ(fileOf(m_configer, "ButtonMusic"), "from_search_path.ogg");
    m_configer.setConfigDataSource(m_absolute);
    EXPECT_EQ(fileOf(m_configer, "ButtonMusic"), "from_absolute_path.ogg");
}

TEST_F(AppConfigerTest, UnusableSourcesLoadNothingAndKeepTheConfiguration) {
    // A good load comes first, so every bad source below has a configuration it could wrongly
    // replace.
    m_configer.setConfigDataSource(m_absolute);
    struct Case {
        const char* source;
        std::vector<const char*> assertions;
    };
    // The expected messages are ordered: the empty string raises the nil message and then the
    // general one, while "named" raises only the second. The URL and the missing file raise none.
    const Case cases[] = {
        {"http://example.com/named.plist", {}},
        {"named", {"no data source"}},
        {"", {"config data resource is nil", "no data source"}},
        {"missing.plist", {}},
    };
    testsupport::ExpectedErrors expectedErrors({"File not found: \"missing.plist\""});
    for (const Case& c : cases) {
        // A new recorder for each case keeps one source's messages out of the next comparison.
        testsupport::AssertionRecorder assertions;
        m_configer.setConfigDataSource(c.source);
        EXPECT_EQ(fileOf(m_configer, "ButtonMusic"), "from_absolute_path.ogg") << c.source;
        EXPECT_EQ(assertions.messages(),
                  std::vector<std::string>(c.assertions.begin(), c.assertions.end()))
            << c.source;
    }
}

TEST_F(AppConfigerTest, SoundInfoMissingIsAnAssertion) {
    testsupport::AssertionRecorder assertions;
    EXPECT_EQ(m_configer.getSoundInfo(), nullptr);
    EXPECT_EQ(assertions.messages(), std::vector<std::string>{"appConfig info is nil"});
    m_configer.setConfigDataSource(m_noSoundInfo);
    EXPECT_EQ(m_configer.getSoundInfo(), nullptr);
    // The recorder still holds the earlier message, so this counts one text instead of comparing
    // the whole list.
    EXPECT_EQ(assertions.count("Sound info is nil"), 1);
}

// A file name needs text on both sides of a dot in its last path part: "conf.d/app" fails because
// its only dot is in the folder.
TEST(AppConfigerFileName, TellsFileNamesFromOtherSources) {
    EXPECT_TRUE(cpp_cgame::AppConfiger::isFileName("DoreriVEDConfig.plist"));
    EXPECT_TRUE(cpp_cgame::AppConfiger::isFileName("conf/app.plist"));
    EXPECT_FALSE(cpp_cgame::AppConfiger::isFileName("DoreriVEDConfig"));
    EXPECT_FALSE(cpp_cgame::AppConfiger::isFileName("conf.d/app"));
    EXPECT_FALSE(cpp_cgame::AppConfiger::isFileName(".plist"));
    EXPECT_FALSE(cpp_cgame::AppConfiger::isFileName("name."));
}

}  // namespace
