#pragma once

#include <functional>
#include <string>

namespace engine {

class Application;

// The browser's platform: a WebGL 1 context on the page's canvas, the frame loop on the
// browser's animation frames, and the page's events translated for the engine. Touches (every
// finger) and the mouse (as one more finger) arrive in frame pixels; Escape and Backspace are
// the back key; the page hidden and shown are the application's background and foreground; a
// lost WebGL context comes back through the engine's reload path; a resize or rotation refits
// the canvas to its CSS box times the device pixel ratio.
//
// A WebGL context is lost without warning, when nothing can be read from it any more. So that
// the painted canvases keep their pixels, the platform posts "event_come_to_background" (on
// which render textures and the drawing layer keep a copy of their pixels) at rest: when the
// last finger lifts, and when the page is hidden. Restoring posts "event_come_to_foreground".
//
// One instance, on the browser's main thread (the engine thread).
class WebPlatform {
public:
    struct Options {
        std::string canvas = "#canvas";
        // Frames are stepped by step() alone, each 1/60 s, rather than by the browser's clock:
        // for tests that compare screenshots and for benchmarks.
        bool fixedClock = false;
    };

    // Makes the context, fits the canvas, sets the view's frame size and the default programs,
    // and listens to the page. False (with a log line) when WebGL cannot be had.
    static bool start(const Options& options);
    // Runs the application's launch, then the frame loop (nothing more when fixedClock).
    static void run(Application& application);

    // Fixed clock: runs `frames` frames of 1/60 s, each drawn.
    static void step(int frames);
    // Draws the current state and reads it back: frame pixels, top row first, RGBA.
    static std::string readScreen(int* width, int* height);

    // The browser's own back (its history), as the page reports it.
    static void backKey();

    // Called once per animation frame before the engine's frame; a host uses it for its own
    // chores (saving settings). Returning false skips the engine frame: the hook for a host
    // that knows nothing changed.
    static void setBeforeFrame(std::function<bool()> hook);

    static constexpr double MAX_FRAME_TIME = 0.25;
    static constexpr double FIRST_FRAME_TIME = 1.0 / 60.0;
};

}  // namespace engine
