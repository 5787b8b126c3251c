// The JNI implementation in a process with no Java VM: every host call is skipped with its
// line and the game goes on. (The JVM test covers the bound paths.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/crossplatformapi/Analytics.h"
#include "Classes/crossplatformapi/CAndJava.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "Classes/crossplatformapi/RuntimePermissionManager.h"
#include "Classes/crossplatformapi/android/JNIHelper.h"
#include "Classes/crossplatformapi/android/JniBinding.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "support/FailureListener.h"

TEST(JniWithoutHost, EveryCallIsSkippedWithItsLine) {
    testsupport::ExpectedErrors expectedErrors({"failed!"});
    // The premise of the test: with an environment present the calls below could reach a host and
    // would not log these failures.
    ASSERT_EQ(JNIHelper::getInstance()->getJNIEnv(), nullptr);
    engine::ScopedLogCapture log;
    auto* manager = PemInternalLibManager::getInstance();
    manager->showMoreGames();
    manager->popAlertDialog("Save Successfully!");
    // Without a host the path comes back as an empty string, which is what later makes saving a
    // photo fail.
    EXPECT_EQ(manager->getSDCardPath(), "");
    RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 0x800000);
    Analytics::getInstance()->setUserProperty("level", "HomeScene");
    Analytics::getInstance()->endSession();
    EXPECT_FALSE(CAndJava::cOpenUrl());

    // One line for each of the first six calls, in the order they were made. cOpenUrl() is checked
    // by its return value instead.
    const char* expected[] = {
        "MoreGamesJNI::show() failed!",
        "SystemFunctionJNI::popAlertDialog() failed!",
        "SystemFunctionJNI::getSdCardPath() failed!",
        "RuntimePermissionJNI::requestRuntimePermissions() failed!",
        "AnalyticsJNI::setUserProperties() failed!",
        "AnalyticsJNI::endSession() failed!",
    };
    const auto lines = log.lines();
    // At least six, so lines logged after these are allowed. It has to be an ASSERT, since the
    // loop indexes lines by position.
    ASSERT_GE(lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(lines[i].message, expected[i]);
        EXPECT_EQ(lines[i].tag, "from jni");
        EXPECT_EQ(lines[i].level, engine::LogLevel::Error);
    }
}

TEST(JniWithoutHost, APhotoFailsBeforeTheRefreshIsAskedFor) {
    testsupport::ExpectedErrors expectedErrors({"failed!", "saveToAlbum() without a storage path"});
    // 4 x 4 pixels of 4 bytes each, 64 bytes in all, every one set to 128.
    std::vector<uint8_t> pixels(4 * 4 * 4, 128);
    auto* image = new engine::Image();
    image->initWithRawData(pixels.data(), 4, 4);
    engine::ScopedLogCapture log;
    std::vector<std::string> events;
    PemInternalLibManager::getInstance()->saveToAlbum(
        image,
        [&](bool ok) {
            // The log is read inside the callback, so the second entry tells whether the refresh
            // had already been tried when the result was reported.
            events.push_back(ok ? "true" : "false");
            events.push_back(log.contains("refreshDCIM") ? "refreshed" : "not refreshed");
        },
        "Mossgrove");
    // Gives back the reference that came with new.
    image->release();
    // Two entries mean the callback ran once. The refresh line checked next must have been logged
    // after it, so the refresh is still tried when the save has failed.
    EXPECT_EQ(events, (std::vector<std::string>{"false", "not refreshed"}));
    EXPECT_TRUE(log.contains("SystemFunctionJNI::refreshDCIM() failed!"));
}

TEST(JniWithoutHost, RegistrationsWithoutAHostFailWithTheirLines) {
    testsupport::ExpectedErrors expectedErrors({"Failed!"});
    engine::ScopedLogCapture log;
    JniBinding binding({{"show", "(ILjava/util/HashMap;)V"}});
    EXPECT_FALSE(binding.init(nullptr, nullptr));
    EXPECT_FALSE(binding.isBound());
    // The binding was given one method, so index 0 is a valid index. The null shows that the
    // failed init() left it unresolved.
    EXPECT_EQ(binding.method(0), nullptr);

    JNIHelper::init(nullptr);
    EXPECT_EQ(JNIHelper::getInstance()->getJNIEnv(), nullptr);

    const auto lines = log.lines();
    // The count is exact: asking the unbound binding for its state and its method adds no lines of
    // its own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "Cache Java Obj Failed!");
    EXPECT_EQ(lines[1].message, "get JavaVM Failed!");
    for (const auto& line : lines) {
        EXPECT_EQ(line.tag, "from jni");
        EXPECT_EQ(line.level, engine::LogLevel::Error);
    }
}
