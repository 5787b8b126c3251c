#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/input/TouchPhase.h"
#include "engine/platform/PlatformInbox.h"

// The headless platform: no window, no input devices, no real time. It makes a GL context on
// Mesa's surfaceless EGL platform and an off-screen framebuffer of the surface size as the
// screen, and drives the engine through its PlatformInbox: frames of a fixed 1/60 s, touches in
// surface pixels, pause and resume, a simulated context loss. It reads the screen back as
// images. It cannot show anything or pace itself to a display.
//
// Drawing the screen costs per pixel on software GL, so by default the screen is drawn only
// for frames that are looked at: requestDraw() marks the next step, and reading the screen
// draws the current state first if the last step was not drawn. Render textures that the game
// draws into always draw.
//
// One platform at a time: it drives the director singleton, and destroying it resets the
// director (every scene exited and cleaned up) before its GL context goes.

namespace engine {

class HeadlessGLContext;
class Image;

class HeadlessPlatform {
public:
    struct Options {
        // The surface: the screen's size in pixels.
        int frameWidth = 768;
        int frameHeight = 1024;
        bool drawEveryFrame = false;
        // The game's hosts fit a portrait frame; engine tests draw on the whole surface.
        FrameFit fit = FrameFit::WholeSurface;
    };

    // nullptr (with a log line) when no GL context can be made. Loads the engine's graphics
    // into its context, makes the screen framebuffer and sizes the director's view (through
    // the inbox).
    static std::unique_ptr<HeadlessPlatform> create(const Options& options);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    static constexpr float FRAME_TIME = 1.0f / 60.0f;

    // The surface's size (the screen's), in pixels.
    Size getFrameSize() const;
    PlatformInbox& getInbox() { return m_inbox; }
    // Virtual seconds stepped so far.
    double getTime() const { return m_time; }

    // Runs `frames` director frames of FRAME_TIME each.
    void step(int frames = 1);
    // Runs as many frames as cover `seconds` (rounded to the nearest frame, at least one).
    void advance(double seconds);

    void setDrawEveryFrame(bool enabled) { m_drawEveryFrame = enabled; }
    bool isDrawEveryFrame() const { return m_drawEveryFrame; }
    // The next step draws the screen.
    void requestDraw() { m_drawRequested = true; }

    // Touches in surface pixels, origin top-left, y down, through the inbox; dispatched at once.
    void touch(TouchPhase phase, int id, float x, float y);
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    // A touch at (x, y) that begins and ends without moving.
    void tap(float x, float y, int id = 0);

    // The screen as an upright image (autoreleased), drawing it first if the last step did not.
    Image* readScreen();
    // The pixel at frame pixel (x, y), origin top-left; drawn first like readScreen.
    Color4B readPixel(int x, int y);
    // Writes the screen as PNG; false and a log line on failure.
    bool saveScreenshot(const std::string& path);

    // The app leaves the screen and comes back, as a phone's pause and resume (PlatformInbox).
    void pause() { m_inbox.pause(); }
    void resume();

    // Destroys the GL context and makes a new one, telling the inbox as a host whose surface
    // goes and comes back would: contextLost while the old context is current (canvases keep
    // their pixels), then contextRestored once the new one and its screen are made.
    bool simulateContextLoss();

private:
    explicit HeadlessPlatform(FrameFit fit);
    bool createScreen();
    void destroyScreen();
    void ensureDrawn();

    PlatformInbox m_inbox;
    std::unique_ptr<HeadlessGLContext> m_context;
    unsigned int m_framebuffer = 0;
    unsigned int m_colorTexture = 0;
    int m_width = 0;
    int m_height = 0;
    double m_time = 0.0;
    bool m_drawEveryFrame = false;
    bool m_drawRequested = false;
    bool m_lastStepDrawn = false;
};

}  // namespace engine
