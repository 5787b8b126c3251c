/*
 * Runs FileUtils against real files in a temporary folder: name lookup and its cache, refused
 * names, writes, folder creation and the writable path. The resource root is a subfolder named
 * root, so whatever is written beside it lies outside the root, which several tests rely on.
 * Failed calls are judged by their empty or false result together with the number of lines in a
 * log capture.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/TempFolder.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

using testing::TempFolder;

// FileUtils is process-wide: every test puts the lookup state back as it found it.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedRoot = files().getDefaultResourceRootPath();
        // Only a path at this point: the folder appears when a test writes below it, which is why
        // a test that writes elsewhere does not see root among the folder's entries.
        files().setDefaultResourceRootPath(m_folder.path() + "root");
        files().setSearchPaths({});
        // Captures still collect lines while this is off, so the tests can count them.
        setStandardErrorLogging(false);
    }
    void TearDown() override {
        files().setDefaultResourceRootPath(m_savedRoot);
        files().setSearchPaths({});
        setStandardErrorLogging(true);
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    TempFolder m_folder;
    std::string m_savedRoot;
};

TEST_F(FileUtilsTest, LooksUpTheRootThenEachSearchPathInOrder) {
    const std::string& base = m_folder.path();
    // The names overlap: a.txt is in the root and in first, b.txt in first and in second. Each
    // expected path below therefore shows which place wins.
    m_folder.write("root/a.txt", "root a");
    m_folder.write("root/sub/d.txt", "root sub d");
    m_folder.write("root/first/a.txt", "first a");
    m_folder.write("root/first/b.txt", "first b");
    m_folder.write("second/b.txt", "second b");
    m_folder.write("second/c.txt", "second c");
    // A relative search path is taken from the root and an absolute one is kept as given. Both are
    // listed further down with a closing slash that was not passed in.
    files().addSearchPath("first");
    files().addSearchPath("not-there");  // skipped quietly
    files().addSearchPath(base + "second");

    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"a.txt", base + "root/a.txt"},
        {"b.txt", base + "root/first/b.txt"},
        {"c.txt", base + "second/c.txt"},
        {"sub/d.txt", base + "root/sub/d.txt"},
    };
    ScopedLogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_TRUE(files().isFileExist(c.name)) << c.name;
    }
    EXPECT_TRUE(log.lines().empty()) << "a missing search folder must not be logged";
    EXPECT_EQ(files().getStringFromFile("b.txt"), "first b");

    // The folder that does not exist is missing from this list.
    const std::vector<std::string> expectedPaths = {base + "root/first/", base + "second/"};
    EXPECT_EQ(files().getSearchPaths(), expectedPaths);
}

TEST_F(FileUtilsTest, MissingNamesAreLoggedOnceAndGiveEmptyResults) {
    testsupport::ExpectedErrors expectedErrors({"File not found"});
    ScopedLogCapture log;
    EXPECT_EQ(files().fullPathForFilename("nowhere.png"), "");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("nowhere.png"));
    EXPECT_FALSE(files().isFileExist("nowhere.png"));

    log.clear();
    EXPECT_TRUE(files().getDataFromFile("nowhere.png").empty());
    EXPECT_EQ(files().getStringFromFile("nowhere.png"), "");
    // One miss was already logged for this name above, and the two reads still add two lines, so
    // an earlier miss does not silence later ones.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyStand) {
    testsupport::ExpectedErrors expectedErrors({"File not found"});
    std::string outside = m_folder.write("elsewhere/x.txt", "x");
    // Has the same file name inside the root, so a lookup that ignored the folder part of the
    // absolute path would return this one.
    m_folder.write("root/x.txt", "root x");
    EXPECT_EQ(files().fullPathForFilename(outside), outside);
    EXPECT_TRUE(files().isAbsolutePath(outside));
    EXPECT_FALSE(files().isAbsolutePath("elsewhere/x.txt"));

    ScopedLogCapture log;
    // A missing absolute path gives the same empty result and single line as a missing name.
    EXPECT_EQ(files().fullPathForFilename(m_folder.path() + "elsewhere/y.txt"), "");
    EXPECT_EQ(log.lines().size(), 1u);
    // A directory is not a file.
    EXPECT_FALSE(files().isFileExist(m_folder.path() + "elsewhere"));
    EXPECT_TRUE(files().isDirectoryExist(m_folder.path() + "elsewhere"));
}

TEST_F(FileUtilsTest, ParentComponentsAreRefused) {
    testsupport::ExpectedErrors expectedErrors({"may not climb out of the resource root"});
    m_folder.write("secret.txt", "outside the root");
    m_folder.write("root/sub/inner.txt", "inner");
    m_folder.write("root/..a", "dots are fine inside a name");
    m_folder.write("root/a..b", "here too");

    // What counts is a whole component made of two dots. The name sub/../sub/inner.txt is refused
    // although it leads to an existing file inside the root, while ..a and a..b are accepted
    // because the dots are only part of a name.
    for (const char* name : {"../secret.txt", "sub/../sub/inner.txt", "..", "sub/..", "./../x"}) {
        // Made anew for each name, so the count below belongs to that name alone.
        ScopedLogCapture log;
        EXPECT_EQ(files().fullPathForFilename(name), "") << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_TRUE(log.contains("Refused")) << name;
        EXPECT_TRUE(log.contains(name)) << name;
        EXPECT_FALSE(files().isFileExist(name)) << name;
    }
    EXPECT_NE(files().fullPathForFilename("..a"), "");
    EXPECT_NE(files().fullPathForFilename("a..b"), "");
}

TEST_F(FileUtilsTest, CachedResultsLastUntilPurgedOrThePathsChange) {
    m_folder.write("root/first/b.txt", "first");
    m_folder.write("root/second/b.txt", "second");
    files().setSearchPaths({"first", "second"});
    const std::string first = files().fullPathForFilename("b.txt");
    EXPECT_EQ(first, m_folder.path() + "root/first/b.txt");

    // The cached path is now stale and is still returned, so a hit is not checked against the
    // disk. After the purge the lookup runs again and falls through to second.
    std::filesystem::remove(first);
    EXPECT_EQ(files().fullPathForFilename("b.txt"), first) << "served from the cache";
    files().purgeCachedEntries();
    EXPECT_EQ(files().fullPathForFilename("b.txt"), m_folder.path() + "root/second/b.txt");

    // The root is searched before the search paths, but the cached path in second would hide this
    // new file. Adding a path clears the cache even though the folder third does not exist.
    m_folder.write("root/b.txt", "root");
    files().addSearchPath("third");
    EXPECT_EQ(files().fullPathForFilename("b.txt"), m_folder.path() + "root/b.txt")
        << "changing the paths clears the cache";
}

TEST_F(FileUtilsTest, WritesReplaceTheFileAtomicallyAndLeaveNoTemporaryBehind) {
    testsupport::ExpectedErrors expectedErrors({"Cannot write"});
    const std::string target = m_folder.path() + "out.bin";
    // Holds a zero byte and 255, so code that treats the data as a C string would lose bytes.
    const std::vector<uint8_t> first = {0, 1, 2, 255};
    ASSERT_TRUE(files().writeDataToFile(first, target));
    EXPECT_EQ(files().getDataFromFile(target), first);

    // Replaces the 4 bytes with 6 characters. The entries checked next hold only the target, so no
    // temporary file is left beside it.
    ASSERT_TRUE(files().writeStringToFile("second", target));
    EXPECT_EQ(files().getStringFromFile(target), "second");
    EXPECT_EQ(m_folder.entries(), std::vector<std::string>{"out.bin"});

    ScopedLogCapture log;
    // A missing parent folder is not created on the way: the write fails with one line that names
    // the path.
    EXPECT_FALSE(files().writeStringToFile("x", m_folder.path() + "missing/out.bin"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("missing/out.bin"));
}

TEST_F(FileUtilsTest, CreatesFoldersRecursively) {
    testsupport::ExpectedErrors expectedErrors({"Cannot create folder"});
    const std::string nested = m_folder.path() + "a/b/c";
    EXPECT_TRUE(files().createDirectory(nested));
    EXPECT_TRUE(files().isDirectoryExist(nested));
    EXPECT_TRUE(files().createDirectory(nested)) << "an existing folder is fine";

    // A regular file cannot have children whatever the user's rights, so this failure does not
    // depend on who runs the test.
    std::string blocker = m_folder.write("file", "in the way");
    ScopedLogCapture log;
    EXPECT_FALSE(files().createDirectory(blocker + "/child"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FileUtilsTest, WritablePathIsSettableAndEndsWithASlash) {
    // TearDown does not restore the writable path, so this test does it itself. The checks are
    // EXPECT and not ASSERT, which lets the last line run even after one of them fails.
    const std::string saved = files().getWritablePath();
    EXPECT_EQ(saved.back(), '/');
    // Set without a closing slash and read back with one, so a caller can append a file name
    // directly.
    files().setWritablePath(m_folder.path() + "data");
    EXPECT_EQ(files().getWritablePath(), m_folder.path() + "data/");
    files().setWritablePath(saved);
}

}  // namespace
}  // namespace engine
