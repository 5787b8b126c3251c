#pragma once

namespace engine {

// How the game's frame is placed on the host's drawing surface.
//  - Portrait: the frame is the largest area of 3:4 or taller that fits the surface, centred.
//    A surface of 3:4 or taller (every portrait phone, a 3:4 tablet) is the frame itself; a
//    wider one (a square window, a landscape screen) keeps its full height and shows plain
//    bars beside the frame. The game's design area is 3:4, so its top and bottom rows stay on
//    screen whatever the surface.
//  - WholeSurface: the frame is the surface (engine tests that draw on square surfaces).
enum class FrameFit { Portrait, WholeSurface };

// A rectangle of surface pixels, origin top-left, y down, as hosts report touches.
struct FrameArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const FrameArea&) const = default;
};

// The frame on a surface of width x height pixels (both positive). A wide surface's frame is
// rounded down to whole pixels (but at least one), so it is never wider than 3:4, and centred
// with the odd pixel on the right.
FrameArea fitFrame(int width, int height, FrameFit fit);

}  // namespace engine
