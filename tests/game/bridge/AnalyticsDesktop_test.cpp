// On the desktop, analytics are only lines of the local log (which the host's --log keeps).
#include "Classes/crossplatformapi/Analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

TEST(AnalyticsDesktop, PropertiesAndTheEndOfSessionAreLoggedLocally) {
    engine::ScopedLogCapture log;
    Analytics::getInstance()->setUserProperty("level", "Select=2");
    Analytics::getInstance()->setUserProperty("level", "DressUpScene");
    Analytics::getInstance()->endSession();

    std::vector<std::string> messages;
    // Tag and level are checked on each captured line, so a stray line from elsewhere fails the
    // test too.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.tag, "analytics");
        EXPECT_EQ(line.level, engine::LogLevel::Debug);
        messages.push_back(line.message);
    }
    // Name and value are joined as they stand, so a value with its own equals sign gives
    // level=Select=2. Setting the same property again adds a second line.
    EXPECT_EQ(messages,
              (std::vector<std::string>{"setUserProperties level=Select=2",
                                        "setUserProperties level=DressUpScene", "endSession"}));
}
