/*
 * Saves small grey pictures through PemInternalLibManager into a temporary album folder, then
 * checks the files on disk and the captured log. The fixture points DesktopServices at a root of
 * its own and freezes the clock, so the file names are known in advance. Other tests call the
 * naming, moving, clean-up and folder functions directly. The order under test is: write the
 * photo, run the completion, then log the refresh.
 */
#include "Classes/crossplatformapi/AlbumPhoto.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "support/FailureListener.h"

namespace fs = std::filesystem;

namespace {

// std::tm counts years from 1900 and months from 0, so January 2025 is stored as 125 and 0. The
// weekday, day of the year and daylight saving fields stay zero.
std::tm makeTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

class AlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. An earlier run may have left the
        // same folder behind, so it is removed first.
        m_root = fs::temp_directory_path() /
                 ("bridge-album-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        DesktopServices::getInstance()->setAlbumRoot(m_root.string());
        const std::tm when = makeTime(2025, 1, 7, 9, 5, 3);
        engine::Clock::setFixedLocalTime(&when);
    }
    // The clock and the album root are process-wide and would carry over into later tests, so both
    // are cleared before the folder is deleted.
    void TearDown() override {
        engine::Clock::setFixedLocalTime(nullptr);
        DesktopServices::getInstance()->setAlbumRoot("");
        fs::remove_all(m_root);
    }

    // A 4 x 4 picture of one grey level, so that photos can be told apart after decoding.
    static engine::Image* makeImage(uint8_t level) {
        // Four bytes per pixel, all set to the level, alpha included. The caller owns the image
        // and must release it.
        std::vector<uint8_t> pixels(4 * 4 * 4, level);
        auto* image = new engine::Image();
        image->initWithRawData(pixels.data(), 4, 4);
        return image;
    }

    // Saves and returns the completion's result; records the log lines seen at completion.
    bool save(engine::Image* image) {
        bool result = false;
        int calls = 0;
        // The lambda refers to locals of this function, so the completion has to run before
        // saveToAlbum returns; the count of 1 checks that it did, and just once.
        PemInternalLibManager::getInstance()->saveToAlbum(
            image,
            [&](bool ok) {
                result = ok;
                ++calls;
                // The log covers the whole test, so this flag means something only for the first
                // save: after that, an earlier refresh line is already there.
                m_refreshedBeforeCompletion = m_log.contains("refreshDCIM");
            },
            "Mossgrove");
        EXPECT_EQ(calls, 1);
        return result;
    }

    // Returns the first byte of the decoded pixels, enough for a grey picture, or -1 if decoding
    // fails. No level lies within 2 of -1 in these tests, so a failed decode can't pass as a
    // match.
    static int firstPixel(const fs::path& file) {
        engine::Image decoded;
        if (!decoded.initWithImageFile(file.string())) {
            return -1;
        }
        return decoded.getData()[0];
    }

    // A missing folder gives an empty list, the same as an empty one. Names are sorted because
    // directory iteration has no defined order; hidden files are included, so leftover temporaries
    // show up.
    static std::vector<std::string> filesIn(const fs::path& folder) {
        std::vector<std::string> names;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_root;
    engine::ScopedLogCapture m_log;
    bool m_refreshedBeforeCompletion = false;
};

}  // namespace

TEST(AlbumPhotoName, PrintsTheLocalTimeWithTheFullYearAndTwoDigitFields) {
    struct Case {
        std::tm time;
        const char* expected;
    };
    const Case cases[] = {
        {makeTime(2025, 1, 7, 9, 5, 3), "2025-01-07 09:05:03"},
        {makeTime(2024, 3, 5, 14, 7, 9), "2024-03-05 14:07:09"},
        {makeTime(1999, 12, 31, 23, 59, 59), "1999-12-31 23:59:59"},
        {makeTime(2030, 10, 1, 0, 0, 0), "2030-10-01 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlbumPhoto::fileBaseName(c.time), c.expected);
    }
    // Attempt 1 is the plain name; a number appears only on later attempts.
    EXPECT_EQ(AlbumPhoto::candidateName("2025-01-07 09:05:03", 1), "2025-01-07 09:05:03.jpg");
    EXPECT_EQ(AlbumPhoto::candidateName("2025-01-07 09:05:03", 3), "2025-01-07 09:05:03 (3).jpg");
}

// Both ways of moving a photo into place, the second being what storage without no-replace
// renames or hard links gets: a free name is taken over, a taken one is left alone.
TEST_F(AlbumTest, MovingIntoPlaceNeverReplacesAFile) {
    using AlbumPhoto::MoveResult;
    using AlbumPhoto::MoveStrategy;
    const auto readAll = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (MoveStrategy strategy : {MoveStrategy::Atomic, MoveStrategy::CheckThenRename}) {
        const fs::path from = m_root / ".temporary";
        const fs::path free = m_root / "free.jpg";
        const fs::path taken = m_root / "taken.jpg";
        // The stream is a temporary, closed at the end of the statement, so the contents are on
        // file before the move.
        std::ofstream(from) << "new";
        std::ofstream(taken) << "old";

        // A taken name must leave the source where it was, so that the caller can try the next
        // name with the same file.
        EXPECT_EQ(AlbumPhoto::moveWithoutReplacing(from, taken, strategy), MoveResult::Taken);
        EXPECT_EQ(readAll(taken), "old");
        EXPECT_EQ(readAll(from), "new");
        EXPECT_EQ(AlbumPhoto::moveWithoutReplacing(from, free, strategy), MoveResult::Moved);
        EXPECT_EQ(readAll(free), "new");
        EXPECT_FALSE(fs::exists(from));
        // The source was moved away just above, so this is Failed although the target name is
        // free.
        EXPECT_EQ(AlbumPhoto::moveWithoutReplacing(from, m_root / "other.jpg", strategy),
                  MoveResult::Failed);
        // A missing target folder is also Failed rather than Taken, since another number would not
        // help, and the source survives.
        EXPECT_EQ(AlbumPhoto::moveWithoutReplacing(free, m_root / "no-folder" / "x.jpg", strategy),
                  MoveResult::Failed);
        EXPECT_TRUE(fs::exists(free));

        // Both names must be cleared for the second strategy to start from the same state.
        fs::remove(free);
        fs::remove(taken);
    }
}

TEST_F(AlbumTest, SavesAJpegNamedAfterTheTimeThenRefreshes) {
    engine::Image* image = makeImage(200);
    EXPECT_TRUE(save(image));
    image->release();

    const fs::path expected = m_root / "Mossgrove" / "2025-01-07 09:05:03.jpg";
    ASSERT_TRUE(fs::exists(expected));
    std::ifstream in(expected, std::ios::binary);
    // FF D8 is the marker that opens every JPEG stream, so this proves the format and not just the
    // extension.
    ASSERT_EQ(in.get(), 0xFF);
    ASSERT_EQ(in.get(), 0xD8);
    // JPEG is lossy, hence the tolerance of 2 levels.
    EXPECT_NEAR(firstPixel(expected), 200, 2);
    EXPECT_FALSE(m_refreshedBeforeCompletion);
    EXPECT_TRUE(m_log.contains("refreshDCIM " + expected.string()));
    // One file in the folder also means that no temporary was left next to the photo.
    EXPECT_EQ(filesIn(m_root / "Mossgrove"), std::vector<std::string>{"2025-01-07 09:05:03.jpg"});
}

// Guards against the second photo of a second replacing the first one.
TEST_F(AlbumTest, PhotosInTheSameSecondGetNumberedNamesAndNoneIsReplaced) {
    // The levels lie much further apart than the tolerance of 2, so each photo can be matched to
    // its save.
    const uint8_t levels[] = {40, 120, 230};
    for (uint8_t level : levels) {
        engine::Image* image = makeImage(level);
        EXPECT_TRUE(save(image));
        image->release();
    }
    const fs::path folder = m_root / "Mossgrove";
    // The plain name sorts last because the space before the number comes before the full stop in
    // byte order.
    EXPECT_EQ(filesIn(folder),
              (std::vector<std::string>{"2025-01-07 09:05:03 (2).jpg",
                                        "2025-01-07 09:05:03 (3).jpg", "2025-01-07 09:05:03.jpg"}));
    EXPECT_NEAR(firstPixel(folder / "2025-01-07 09:05:03.jpg"), 40, 2);
    EXPECT_NEAR(firstPixel(folder / "2025-01-07 09:05:03 (2).jpg"), 120, 2);
    EXPECT_NEAR(firstPixel(folder / "2025-01-07 09:05:03 (3).jpg"), 230, 2);
    EXPECT_TRUE(m_log.contains("refreshDCIM " + (folder / "2025-01-07 09:05:03 (3).jpg").string()));
}

// Temporaries of saves killed mid-write go at start-up and before the next save; files of a
// writer still running, and names that only look alike, stay.
TEST_F(AlbumTest, TemporariesOfKilledSavesAreRemovedAndNothingElse) {
    // The child exits at once and is then reaped, which yields a process id that belonged to a
    // real process and no longer runs.
    const pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ::waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    // The parent process is running during the test, so its id stands for a writer still at work.
    const std::string live = std::to_string(::getppid());
    const fs::path folder = m_root / "Mossgrove";
    fs::create_directories(folder);
    // Most of these miss the pattern by one detail: another extension, no sequence number, a
    // running process, no leading dot, or something after the final number.
    const std::vector<std::string> kept = {
        ".photo-" + dead + "-1.png",
        ".photo-" + dead + ".jpg",
        ".photo-" + live + "-2.jpg",
        "photo-" + dead + "-1.jpg",
        "..photo-" + live + "-2.jpg.tmp." + live + ".5",
        "..photo-" + dead + "-2.jpg.tmp." + dead + ".5.jpg",
        "old.jpg",
    };
    for (const std::string& name : kept) {
        std::ofstream(folder / name) << "x";
    }
    // The photo's temporary, and the image writer's temporary of it.
    const std::string stale = ".photo-" + dead + "-4.jpg";
    // The image writer puts a dot before the target's name and adds .tmp, the process id and a
    // number. The target already starts with a dot, hence the two.
    const std::string staleOfStale = "..photo-" + dead + "-4.jpg.tmp." + dead + ".9";
    std::ofstream(folder / stale) << "\xFF\xD8";
    std::ofstream(folder / staleOfStale) << "\xFF\xD8";

    PemInternalLibManager::getInstance()->removeStaleAlbumTemporaries("Mossgrove");
    EXPECT_FALSE(fs::exists(folder / stale));
    EXPECT_FALSE(fs::exists(folder / staleOfStale));
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(folder), expected);

    // Puts the leftover back to show that saving clears it without a separate call.
    std::ofstream(folder / stale) << "\xFF\xD8";
    engine::Image* image = makeImage(70);
    EXPECT_TRUE(save(image));
    image->release();
    expected.push_back("2025-01-07 09:05:03.jpg");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(folder), expected);
}

TEST_F(AlbumTest, AnUnwritableRootGivesFalseAndLeavesNothingBehind) {
    testsupport::ExpectedErrors expectedErrors(
        {"cannot create the folder", "Cannot write", "cannot write the photo"});
    // A plain file as the root: no folder can be made under it, whatever the process's rights.
    const fs::path blocker = m_root / "not-a-folder";
    std::ofstream(blocker) << "x";
    DesktopServices::getInstance()->setAlbumRoot(blocker.string());

    engine::Image* image = makeImage(90);
    EXPECT_FALSE(save(image));
    image->release();

    // The listing shows the blocker alone, so neither a folder nor a temporary was created beside
    // it.
    EXPECT_EQ(filesIn(m_root), std::vector<std::string>{"not-a-folder"});
    EXPECT_FALSE(m_refreshedBeforeCompletion);
    // The refresh is requested even after a failed save, with the path the photo would have had,
    // and still after the completion.
    EXPECT_TRUE(m_log.contains("refreshDCIM " +
                               (blocker / "Mossgrove" / "2025-01-07 09:05:03.jpg").string()));
}

TEST_F(AlbumTest, NoStoragePathOrNoImageGivesFalse) {
    testsupport::ExpectedErrors expectedErrors({"saveToAlbum() without an image"});
    // An image object that was never given pixels has to fail in the same way as a null pointer.
    engine::Image* empty = new engine::Image();
    EXPECT_FALSE(save(empty));
    empty->release();
    EXPECT_FALSE(save(nullptr));
    EXPECT_TRUE(filesIn(m_root / "Mossgrove").empty());
}

// Guards against the folder being made world-writable by clearing the process's umask.
TEST_F(AlbumTest, CreateDirectoryKeepsTheProcessUmask) {
    testsupport::ExpectedErrors expectedErrors({"cannot create the folder"});
    // With mask 027 a folder requested as 0777 comes out as 0777 & ~027 = 0750, which the checks
    // below expect.
    const mode_t previous = ::umask(027);
    const fs::path nested = m_root / "a" / "b";
    EXPECT_TRUE(PemInternalLibManager::getInstance()->createDirectory(nested.string()));
    // The second call finds the folder in place and must still report success.
    EXPECT_TRUE(PemInternalLibManager::getInstance()->createDirectory(nested.string()));
    // umask() can be read only by setting it, so this call both restores the old mask and returns
    // the one in force. It comes before the ASSERTs, which could leave the test early with the
    // mask still changed.
    const mode_t during = ::umask(previous);
    EXPECT_EQ(during, 027u);

    struct stat info {};
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    // The intermediate folder has to get the same rights as the last one.
    ASSERT_EQ(::stat((m_root / "a").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);

    std::ofstream(m_root / "file") << "x";
    // An existing path counts as success only if it is a folder; a plain file fails, and so does a
    // path beneath it.
    EXPECT_FALSE(PemInternalLibManager::getInstance()->createDirectory((m_root / "file").string()));
    EXPECT_FALSE(
        PemInternalLibManager::getInstance()->createDirectory((m_root / "file" / "sub").string()));
}
