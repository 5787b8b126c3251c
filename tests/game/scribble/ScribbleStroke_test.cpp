/*
 * Pins down where a stroke puts its stamps through the static strokePoints alone, so no GL context
 * or canvas is needed. One test walks a table of strokes and compares the number, order and
 * position of the points; the other passes ends that are not finite.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Classes/scribble/Scribble.h"

using engine::Vec2;

TEST(ScribbleStroke, PointsAreAQuarterOfTheDrawnBrushWidthApart) {
    struct Case {
        const char* name;
        Vec2 from, to;
        float width, scaleX;
        std::vector<Vec2> points;
    };
    // The step is the width times the X scale over four, cut to a whole number and raised to at
    // least 1. Width 17 gives 4.25, so 4, and 9 units hold stamps at 0, 4 and 8. Width 3 gives
    // 0.75, so 0, and without the floor of 1 the stroke would not advance.
    const Case cases[] = {
        {"10 units, brush 20: from and the midpoint", {0, 0}, {10, 0}, 20, 1, {{0, 0}, {5, 0}}},
        {"runs from `from` toward `to`", {10, 4}, {0, 4}, 20, 1, {{10, 4}, {5, 4}}},
        {"same point: nothing", {3, 3}, {3, 3}, 20, 1, {}},
        {"under one unit: nothing", {0, 0}, {0.6f, 0.6f}, 20, 1, {}},
        {"step truncated: 17 wide gives 4", {0, 0}, {0, 9}, 17, 1, {{0, 0}, {0, 4}, {0, 8}}},
        {"X scale counts", {0, 0}, {12, 0}, 20, 2, {{0, 0}, {10, 0}}},
        {"diagonal at 3-4-5", {0, 0}, {6, 8}, 20, 1, {{0, 0}, {3, 4}}},
        {"narrow brush still ends, one unit apart", {0, 0}, {3, 0}, 3, 1, {{0, 0}, {1, 0}, {2, 0}}},
        {"shrunk brush still ends", {0, 0}, {2, 0}, 20, 0.1f, {{0, 0}, {1, 0}}},
        {"mirrored brush still ends", {0, 0}, {2, 0}, 20, -1, {{0, 0}, {1, 0}}},
        {"brush wider than four strokes: from alone", {0, 0}, {9, 0}, 40, 1, {{0, 0}}},
        // Scales that do not fit an int once multiplied out must not reach the conversion.
        {"huge scale: from alone", {0, 0}, {9, 0}, 20, 1e30f, {{0, 0}}},
        {"NaN scale still ends",
         {0, 0},
         {2, 0},
         20,
         std::numeric_limits<float>::quiet_NaN(),
         {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2> points = Scribble::strokePoints(c.from, c.to, c.width, c.scaleX);
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.points[i].x, 1e-5f) << "point " << i;
            EXPECT_NEAR(points[i].y, c.points[i].y, 1e-5f) << "point " << i;
        }
    }
}

TEST(ScribbleStroke, BadInputGivesNoPoints) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A stroke of infinite length has no last stamp, so the result must be empty, not an endless
    // list.
    EXPECT_TRUE(Scribble::strokePoints({0, 0}, {nan, 0}, 20, 1).empty());
    EXPECT_TRUE(Scribble::strokePoints({0, 0}, {inf, 0}, 20, 1).empty());
}
