#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input/TouchPhase.h"

// The desktop platform: an SDL2 window with an OpenGL ES 2.0 context. Mouse buttons and touch
// screens give touches; Escape, Backspace and the Android back key give the back key, the menu
// key (and F1) the menu key; minimising or losing focus sends the app to the background and
// restoring brings it back; closing the window asks to quit.
//
// The scene is drawn into an off-screen frame of the requested frame size, which is then
// scaled into the window (the zoom), so a phone-sized frame fits a desktop screen. It cannot
// run without a display: create() fails with a log line when SDL's video driver has none.

namespace engine {

class FrameBuffer;
class Image;

class SdlWindow {
public:
    struct Options {
        int frameWidth = 0;  // 0: a 3:4 frame that fits the display
        int frameHeight = 0;
        float zoom = 0.0f;  // 0: fit the frame to about 85 % of the display's height
        std::string title = "Mossgrove";
    };

    struct Callbacks {
        // Surface pixels, origin top-left. Fingers (and the mouse button) still down when the
        // window goes to the background are cancelled first.
        std::function<void(TouchPhase phase, int id, float x, float y)> touch;
        std::function<void()> backKey, menuKey, enterBackground, enterForeground, quit;
    };

    static std::unique_ptr<SdlWindow> create(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    int getFrameWidth() const { return m_frameWidth; }
    int getFrameHeight() const { return m_frameHeight; }
    float getZoom() const { return m_zoom; }
    // The frame buffer object the director draws the screen into.
    unsigned int getScreenFramebuffer() const;

    // The picture the window manager shows for the window (straight alpha, as decoded); an
    // empty image is ignored.
    void setIcon(const Image& icon);

    // Handles every pending event through the callbacks.
    void pollEvents(const Callbacks& callbacks);
    // Scales the drawn frame into the window and swaps (vsync when available).
    void present();

private:
    SdlWindow() = default;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<FrameBuffer> m_screen;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    float m_zoom = 1.0f;
    bool m_mouseDown = false;
    bool m_inBackground = false;
};

}  // namespace engine
