/*
 * Checks that settings reach the disk as they are set and survive a restart, a damaged file, a
 * folder that cannot be made and writers that died midway. `UserDefault` is one shared instance
 * that loads its file when created, so the tests destroy it and fetch it again to force a fresh
 * load. The storage directory is changed only while no instance exists. One test starts this
 * binary a second time to read the values from another process, and others look at the file itself
 * through `FileUtils`.
 */
#include "engine/io/UserDefault.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TempFolder.h"
#include "support/FailureListener.h"

namespace engine {
namespace {

// Tells the second process which folder to open. Its command line carries only test options, so
// the path travels in the environment.
constexpr const char* kChildFolderVariable = "MOSSGROVE_USERDEFAULT_CHILD_FOLDER";

class UserDefaultTest : public ::testing::Test {
protected:
    // The old instance goes first, so that the next `getInstance` loads from the new directory.
    // The `data` folder does not exist yet: the first save has to create it.
    void SetUp() override {
        setStandardErrorLogging(false);
        UserDefault::destroyInstance();
        UserDefault::setStorageDirectory(m_folder.path() + "data");
    }
    // The instance is destroyed while `m_folder` still exists, because going away can trigger one
    // more save. Only then is the directory setting changed for later tests.
    void TearDown() override {
        UserDefault::destroyInstance();
        UserDefault::setStorageDirectory("");
        setStandardErrorLogging(true);
    }

    testing::TempFolder m_folder;
};

// Runs this test binary again, as a restarted game would, limited to the child test below.
int runChildProcess(const std::string& folder) {
    // The child replaces itself with a new run of the binary, so nothing the parent holds in
    // memory can help it find the values.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv(kChildFolderVariable, folder.c_str(), 1);
        // The child's progress lines would only clutter this test's output; failures go to
        // standard error and the exit status.
        int devNull = ::open("/dev/null", O_WRONLY);
        // If the null device cannot be opened the child simply keeps the parent's output; the
        // result is the same.
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
        }
        // `/proc/self/exe` is Linux's link to the running binary. The filter must match the child
        // test's suite and name exactly, and the second option is needed because GoogleTest skips
        // names starting with `DISABLED_`. `execv` returns only when it fails, and then the child
        // leaves with 127, so it never goes on to run the parent's tests.
        const char* args[] = {"/proc/self/exe",
                              "--gtest_filter=UserDefaultChild.DISABLED_ReadsWhatTheParentWrote",
                              "--gtest_also_run_disabled_tests", nullptr};
        ::execv(args[0], const_cast<char* const*>(args));
        ::_exit(127);
    }
    int status = 0;
    // A failed fork is caught first, so `waitpid` is never called with -1, which would wait for
    // any child.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    // A child killed by a signal has no exit code and also counts as -1. Zero therefore means that
    // it ran to its end and reported no failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(UserDefaultTest, ValuesSurviveARestartInASecondProcess) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey("sound", true);
    settings->setIntegerForKey("stars", -12);
    settings->setFloatForKey("volume", 0.7f);
    settings->setDoubleForKey("precise", 1.0 / 3.0);
    settings->setStringForKey("name", "Pip & <Moss>");
    // No destroyInstance before the child reads: every set must already be on disk.
    ASSERT_EQ(runChildProcess(m_folder.path() + "data"), 0);

    // The parent's instance was loaded before the child wrote. A new one must read the file to see
    // `fromChild`, and destroying the old one must not put its older values back over it. Finding
    // the key also proves that the child test really ran, which an exit status of 0 alone would
    // not.
    UserDefault::destroyInstance();
    settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getStringForKey("fromChild"), "hello parent");
    EXPECT_EQ(settings->getIntegerForKey("stars"), -12);
}

// Only run by the test above, in a second process.
TEST(UserDefaultChild, DISABLED_ReadsWhatTheParentWrote) {
    const char* folder = std::getenv(kChildFolderVariable);
    // Without the variable there is no folder to read, so the test stops before it can touch any
    // other settings.
    ASSERT_NE(folder, nullptr);
    UserDefault::setStorageDirectory(folder);
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_TRUE(settings->getBoolForKey("sound"));
    EXPECT_EQ(settings->getIntegerForKey("stars"), -12);
    // Compared exactly, not nearly: the text in the file must carry enough digits to give back the
    // same float, and the same double on the next line.
    EXPECT_EQ(settings->getFloatForKey("volume"), 0.7f);
    EXPECT_EQ(settings->getDoubleForKey("precise"), 1.0 / 3.0);
    EXPECT_EQ(settings->getStringForKey("name"), "Pip & <Moss>");
    // The answer to the parent, saved by the set itself as this process ends without destroying
    // the instance.
    settings->setStringForKey("fromChild", "hello parent");
}

TEST_F(UserDefaultTest, MissingKeysReadAsTheDefaults) {
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("nothing"));
    EXPECT_EQ(settings->getIntegerForKey("nothing"), 0);
    EXPECT_EQ(settings->getFloatForKey("nothing"), 0.0f);
    EXPECT_EQ(settings->getStringForKey("nothing"), "");
    EXPECT_TRUE(settings->getBoolForKey("nothing", true));
    EXPECT_EQ(settings->getIntegerForKey("nothing", 5), 5);
    EXPECT_EQ(settings->getStringForKey("nothing", "fallback"), "fallback");
    // Even reads that were given a default must not store it, so no file may appear.
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(UserDefault::getFilePath()))
        << "reading alone writes nothing";
}

TEST_F(UserDefaultTest, ADamagedFileIsLoggedReadAsEmptyAndRepairedByTheNextWrite) {
    testsupport::ExpectedErrors expectedErrors({"is damaged"});
    const std::string valid =
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>stars</key>"
        "<integer>3</integer><key>name</key><string>Pip</string></dict></plist>";
    // Four kinds of damage: a document cut in half, an empty file, bytes that are not XML, and a
    // well-formed list whose root is an array instead of a dictionary. The third needs its length
    // of 10 spelled out, because it starts with a zero byte and would otherwise end there as an
    // empty string.
    const std::string damages[] = {
        valid.substr(0, valid.size() / 2),
        "",
        std::string("\x00\xff\x13garbage", 10),
        "<plist><array><integer>3</integer></array></plist>",
    };
    FileUtils& files = FileUtils::getInstance();
    for (const std::string& damaged : damages) {
        SCOPED_TRACE(damaged.substr(0, 40));
        // Done before the damaged file is written: the instance left from the previous round must
        // not save over it, and a living instance would not load it.
        UserDefault::destroyInstance();
        const std::string path = m_folder.write("data/UserDefault.plist", damaged);
        // Makes sure the damage went to the very file that `UserDefault` will open.
        ASSERT_EQ(path, UserDefault::getFilePath());

        // Opened before `getInstance`, since the load is what logs.
        ScopedLogCapture log;
        UserDefault* settings = UserDefault::getInstance();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(path));
        EXPECT_EQ(settings->getIntegerForKey("stars"), 0);

        settings->setIntegerForKey("stars", 4);
        // Only `stars` is in the file. The `name` entry, still whole in some of the damaged texts'
        // source, is not carried over, because a damaged file counts as empty.
        EXPECT_EQ(files.getValueMapFromFile(path), (ValueMap{{"stars", Value(4)}}));
        UserDefault::destroyInstance();
        // Drops what was logged so far, so the check below covers only the load of the repaired
        // file.
        log.clear();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("stars"), 4);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(UserDefaultTest, AnUnwritableFolderIsLoggedAndKeepsValuesInMemory) {
    testsupport::ExpectedErrors expectedErrors({"Cannot create folder", "Settings not saved"});
    // A regular file stands where a parent folder is needed, so creating `data` beneath it fails
    // whatever the user's rights are.
    const std::string blocker = m_folder.write("blocker", "a file, not a folder");
    UserDefault::destroyInstance();
    UserDefault::setStorageDirectory(blocker + "/data");
    ScopedLogCapture log;
    UserDefault* settings = UserDefault::getInstance();
    settings->setIntegerForKey("stars", 2);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_EQ(settings->getIntegerForKey("stars"), 2);
    // The value is still waiting to be saved, so an explicit flush tries again and reports the
    // failure.
    EXPECT_FALSE(settings->flush());
    // Going, it tries once more.
    UserDefault::destroyInstance();
}

TEST_F(UserDefaultTest, SetsInABatchReachTheFileTogetherWhenTheOutermostBatchEnds) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey("music", true);
    const std::string path = UserDefault::getFilePath();
    FileUtils& files = FileUtils::getInstance();
    {
        // A batch lasts as long as its scope. The inner one closes first and must not write, since
        // the outer one is still open; the file check after it would otherwise already see both
        // changes.
        UserDefault::Batch outer;
        settings->setBoolForKey("music", false);
        {
            UserDefault::Batch inner;
            settings->setBoolForKey("effects", false);
        }
        EXPECT_EQ(files.getValueMapFromFile(path), (ValueMap{{"music", Value(true)}}))
            << "nothing is written while a batch is open";
        EXPECT_FALSE(settings->getBoolForKey("music")) << "but the values are already set";
    }
    EXPECT_EQ(files.getValueMapFromFile(path),
              (ValueMap{{"music", Value(false)}, {"effects", Value(false)}}));
}

// A set to the value already stored writes nothing (each write syncs the disk, and every launch
// sets both sound switches), inside a batch or not; a value of another kind is a change, and
// after a write that failed the same set tries again.
TEST_F(UserDefaultTest, SettingTheStoredValueWritesNothingUnlessTheLastWriteFailed) {
    const std::string path = UserDefault::getFilePath();
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey("music", true);
    settings->setIntegerForKey("stars", 3);
    // Every write renames a new file over the old one, which the link keeps.
    const std::string witness = m_folder.path() + "witness";
    // A hard link is a second name for the same file on disk. While nothing is written both names
    // lead to one file and `equivalent` is true; a save puts a new file under `path`, the witness
    // keeps the old one, and it turns false. This detects a write even when the contents would be
    // identical.
    std::filesystem::create_hard_link(path, witness);
    settings->setBoolForKey("music", true);
    {
        // Closing a batch in which nothing changed must not save either.
        UserDefault::Batch batch;
        settings->setIntegerForKey("stars", 3);
        settings->setBoolForKey("music", true);
    }
    EXPECT_TRUE(std::filesystem::equivalent(path, witness)) << "written again";
    // 3.0 equals the stored 3 as a number but is a double instead of an integer, so it has to be
    // written.
    settings->setDoubleForKey("stars", 3.0);
    EXPECT_FALSE(std::filesystem::equivalent(path, witness));
    EXPECT_EQ(FileUtils::getInstance().getValueMapFromFile(path),
              (ValueMap{{"music", Value(true)}, {"stars", Value(3.0)}}));

    testsupport::ExpectedErrors expectedErrors({"Cannot create folder", "Settings not saved"});
    // The second half starts over in a folder that cannot be created yet, to make the first save
    // fail.
    UserDefault::destroyInstance();
    const std::string blocker = m_folder.write("late", "a file where the folder will be");
    UserDefault::setStorageDirectory(blocker + "/data");
    const std::string latePath = UserDefault::getFilePath();
    settings = UserDefault::getInstance();
    settings->setIntegerForKey("stars", 2);
    ASSERT_FALSE(FileUtils::getInstance().isFileExist(latePath));
    // With the blocking file gone the folder can be made. The set that follows repeats the value
    // already in memory, so comparing values alone would skip it; the failed save must be
    // remembered for the file to appear.
    std::filesystem::remove(blocker);
    settings->setIntegerForKey("stars", 2);
    EXPECT_EQ(FileUtils::getInstance().getValueMapFromFile(latePath),
              (ValueMap{{"stars", Value(2)}}));
}

// The pid of a process that has ended.
pid_t endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    // Waiting collects the ended child. Until then its pid would still be taken, and a check for a
    // running process would find it.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST_F(UserDefaultTest, TemporariesOfEndedWritersAreRemovedAtStartAndBeforeASave) {
    const std::string dead = std::to_string(endedProcess());
    // The parent process outlives this test, so its pid stands for a writer that is still at work.
    const std::string live = std::to_string(::getppid());
    // The pattern is a leading dot, the settings file's name, `.tmp.`, the writer's pid and a
    // counter. A file is removed only if all of it fits and that pid no longer runs.
    const std::string stale = ".UserDefault.plist.tmp." + dead + ".3";
    const std::string kept[] = {
        ".UserDefault.plist.tmp." + live + ".1",  // a writer that still runs
        ".UserDefault.plist.tmp." + dead + ".x",  // not the pattern
        ".UserDefault.plist.tmp." + dead,         // no counter
        "UserDefault.plist.tmp." + dead + ".1",   // no dot in front
        ".Other.plist.tmp." + dead + ".1",        // another file's
        ".UserDefault.plist.tmp." + dead + ".2.bak",
    };
    for (const std::string& name : kept) {
        m_folder.write("data/" + name, "x");
    }
    m_folder.write("data/" + stale, "<plist");
    // A folder with the pattern's name is not ours to remove.
    std::filesystem::create_directories(m_folder.path() + "data/.UserDefault.plist.tmp." + dead +
                                        ".4");

    // Called only for its effect: creating the instance clears the folder.
    UserDefault::getInstance();
    FileUtils& files = FileUtils::getInstance();
    EXPECT_FALSE(files.isFileExist(m_folder.path() + "data/" + stale));
    for (const std::string& name : kept) {
        EXPECT_TRUE(files.isFileExist(m_folder.path() + "data/" + name)) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.path() + "data/.UserDefault.plist.tmp." +
                                              dead + ".4"));

    // One left while the game runs (another instance killed) goes before the next save.
    m_folder.write("data/" + stale, "<plist");
    // The instance already exists here, so this time the removal can only come from the save.
    UserDefault::getInstance()->setIntegerForKey("stars", 1);
    EXPECT_FALSE(files.isFileExist(m_folder.path() + "data/" + stale));
}

}  // namespace
}  // namespace engine
