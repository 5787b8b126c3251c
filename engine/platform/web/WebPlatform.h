#pragma once

#include <functional>
#include <string>

namespace engine {

class PlatformInbox;

// The browser's platform: a WebGL 1 context on the page's canvas, and the page's events
// translated into the engine's PlatformInbox, which does the rest as for every host. The
// canvas fills the page; its surface is its CSS size times the device pixel ratio, and the
// inbox fits the portrait frame to it (bars beside it in a landscape window). Animation frames
// are frames with the browser's clock; touches (every finger) and the left mouse button (as
// one more finger) arrive in surface pixels; Escape and Backspace are the back key, F1 the menu
// key; the page hidden and shown are pause and resume; a lost WebGL context is a loss the
// engine learns of afterwards, and a restored one is a new context; a resize or rotation
// resizes the surface.
//
// On the browser's clock, animation frames are asked for only while something can change:
// the director draws only frames that can differ, and after each frame the page asks for the
// next one at once (something runs, or a frame was just drawn), waits for the next timer (at
// most 0.2 s at a time, so that each step carries the whole time and timers keep theirs), or
// waits for input, a resize, the page shown again, a new context or work queued through the
// director (its wake handler). A hidden page neither draws nor steps.
//
// A WebGL context is lost without warning, when nothing can be read from it any more. So that
// the painted canvases keep their pixels, the platform posts "event_come_to_background" (on
// which canvases keep a copy of their pixels) at rest: when the last finger lifts. A pause
// posts it too, through the inbox; after a loss the inbox posts "event_come_to_foreground"
// and the canvases put their copies back.
//
// One instance, on the browser's main thread (the engine thread).
class WebPlatform {
public:
    struct Options {
        std::string canvas = "#canvas";
        // Frames are stepped by step() alone, each 1/60 s, rather than by the browser's clock,
        // and every one of them is drawn as before: for tests that compare screenshots and for
        // benchmarks.
        bool fixedClock = false;
    };

    // Makes the context, loads the engine's graphics into it, sizes the surface and listens to
    // the page. False (with a log line) when WebGL cannot be had.
    static bool start(const Options& options);
    // Runs the application's launch, then the frame loop (nothing more when fixedClock).
    static void run(const std::function<bool()>& launch);

    // Fixed clock: runs `frames` frames of 1/60 s; the screen is drawn on the last of them.
    static void step(int frames);
    // Draws the current state and reads the whole surface back: RGBA, top row first.
    static std::string readScreen(int* width, int* height);

    // The browser's own back (its history), as the page reports it.
    static void backKey();

    // Called once per animation frame before the engine's frame; a host uses it for its own
    // chores (saving settings).
    static void setBeforeFrame(std::function<void()> hook);

    static PlatformInbox& inbox();
};

}  // namespace engine
