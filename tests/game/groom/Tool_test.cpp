/*
 * Builds tools and icons straight from their factories, with no grooming layer, and checks the
 * results for present and missing pictures.
 */
#include "Classes/COM/TSprite.h"
#include "GroomFixture.h"
#include "engine/base/Log.h"
#include "support/FailureListener.h"

TEST_F(GroomTest, ToolNamesItsHeldImageByNumberAndStartsWithNoPage) {
    // The picture's 3 and the number 8 differ, so "tool8_2.png" can only follow the number, not
    // the picture's file name.
    Tool* tool = Tool::makeTool("tool3.png", 8);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getMayMoveStr(), "tool8_2.png");
    EXPECT_EQ(tool->page, 0);
    EXPECT_TRUE(showsPicture(tool, "tool3.png"));

    TSprite* icon = TSprite::create(4, 2, std::string("tool1.png"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->itemNumber, 4);
    EXPECT_EQ(icon->itemType, 2);
}

TEST_F(GroomTest, ToolAndIconFactoriesGiveNothingForAMissingPicture) {
    testsupport::ExpectedErrors expectedErrors({"File not found"});
    // Declared ahead of the failing calls so that their messages can be searched below.
    engine::ScopedLogCapture log;
    EXPECT_EQ(Tool::create("no_such_tool.png"), nullptr);
    EXPECT_EQ(Tool::makeTool("no_such_tool.png", 1), nullptr);
    EXPECT_EQ(TSprite::create("no_such_icon.png"), nullptr);
    EXPECT_EQ(TSprite::create(1, 1, std::string("no_such_icon.png")), nullptr);
    EXPECT_TRUE(log.contains("no_such_tool.png"));
}
