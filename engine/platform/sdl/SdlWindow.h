#pragma once

#include <memory>
#include <string>

#include "engine/platform/PlatformInbox.h"

// The desktop platform: an SDL2 window with an OpenGL ES 2.0 context, driving the engine
// through its PlatformInbox. Its events are translated by SdlEventTranslator: mouse and touch
// screens give touches, keys the back and menu keys, minimising a phone's pause (background
// notification, then the hook), closing the window a quit.
//
// The scene is drawn into an off-screen surface of the requested frame size, in which the
// inbox fits the game's frame (bars beside it when the surface is wider than 3:4, so a
// landscape size shows the portrait frame), and the frame is then scaled into the window (the
// zoom), so a phone-sized frame fits a desktop screen. The window may be resized, and F11 (or
// the window manager) makes it full screen: the frame keeps its size and is scaled evenly
// into the window, with black bars where the window's shape differs. It cannot run without a
// display: create() fails with a log line when SDL's video driver has none.

namespace engine {

class FrameBuffer;
class Image;

class SdlWindow {
public:
    struct Options {
        int frameWidth = 0;  // 0: a 3:4 frame that fits the display
        int frameHeight = 0;
        // 0: fit the frame to about 85 % of the display's height. Either way the window is
        // made no larger than the display's usable area.
        float zoom = 0.0f;
        std::string title = "Mossgrove";
    };

    // The window, its context and screen, with the engine's graphics loaded into it and the
    // director drawing into that screen; nullptr with a log line when any of it fails.
    static std::unique_ptr<SdlWindow> create(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    int getFrameWidth() const { return m_frameWidth; }
    int getFrameHeight() const { return m_frameHeight; }
    // The zoom the window opened with, after fitting it to the display.
    float getZoom() const { return m_zoom; }
    // The frame buffer object the director draws the screen into.
    unsigned int getScreenFramebuffer() const;

    // The picture the window manager shows for the window (straight alpha, as decoded); an
    // empty image is ignored.
    void setIcon(const Image& icon);

    PlatformInbox& getInbox() { return m_inbox; }

    // One turn of the loop: every pending event into the inbox, one frame by the wall clock,
    // the frame shown and, without vsync, the rest of the frame interval slept. False, with
    // nothing drawn, once the window was asked to close or the director ended.
    //
    // The director draws only frames that can differ from the last (setDrawsOnlyChangedFrames)
    // and the window shows only those (and its picture again when uncovered). When the next
    // frame cannot differ, the next turn first waits for an event, or until something can
    // change, or kLongestIdleWait: frames stay shorter than the inbox's longest step, so the
    // game's clock keeps the wall clock's time and timers theirs. Work queued from another
    // thread ends the wait at once (installSdlWake). Paused, it draws nothing.
    bool runFrame();
    static constexpr double kLongestIdleWait = 0.2;
    // Scales the drawn surface into the window and swaps (vsync when available).
    void present();

private:
    SdlWindow() = default;
    // Tells the translator where the frame is shown, after a resize.
    void updateView();
    void toggleFullScreen();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<FrameBuffer> m_screen;
    PlatformInbox m_inbox{FrameFit::Portrait};
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    float m_zoom = 1.0f;
    double m_wait = 0.0;  // before the next turn's events, in seconds
};

}  // namespace engine
