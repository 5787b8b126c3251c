#pragma once

#include <SDL.h>

#include <map>
#include <utility>

#include "engine/platform/FrameFit.h"

namespace engine {

class PlatformInbox;

// Where the window shows the surface: the surface pixels of `area` appear, evenly scaled, in
// the window rectangle (x, y, width, height), of a window windowWidth x windowHeight (window
// pixels, origin top-left); the rest of the window is black bars.
struct SdlWindowView {
    FrameArea area;
    float x = 0, y = 0, width = 1, height = 1;
    float windowWidth = 1, windowHeight = 1;
};

// The largest even scaling of the surface's `area` (the game's frame) that fits a window of
// width x height pixels (both at least 1), centred.
SdlWindowView fitSurfaceArea(const FrameArea& area, int width, int height);

// Makes work queued for the engine thread from another thread (a photo written on its worker)
// end a wait for SDL events at once: the director's wake handler pushes an event of a type
// registered for it, which the translator ignores. Needs SDL's event subsystem. Returns the
// event type, or 0 (with a log line) when SDL has none left; uninstallSdlWake() takes the
// handler away again.
Uint32 installSdlWake();
void uninstallSdlWake();

// Turns SDL's events into the inbox's calls. Needs no window, so it is tested with made-up
// events. The left mouse button is finger 0 and touch-screen fingers are numbered from 1
// (touch screens' imitated mouse events are skipped); positions are mapped from the window
// into the surface through the view (a finger's, a fraction of the window, likewise), and a
// press on a bar beside the shown area is ignored. A press while the app is in the background
// (an unfocused window, whose focus may come after the click) resumes it first, so the click
// that brings the window back is a touch. Escape, Backspace and the Android back
// key are the back key, the menu key and F1 the menu key (repeats skipped). Minimising, hiding,
// losing the focus or the system's will-enter-background pause the app; restoring, showing,
// the focus back or did-enter-foreground resume it (the inbox cancels the fingers still down at a
// pause, and this forgets them). Closing the window asks to quit.
class SdlEventTranslator {
public:
    // zoom: window pixels per surface pixel; the surface is width x height pixels, all of it
    // shown in a window of its size times the zoom.
    SdlEventTranslator(float zoom, int surfaceWidth, int surfaceHeight);

    // The window was resized, or the shown part of the surface changed.
    void setView(const SdlWindowView& view) { m_view = view; }

    // False when the event asks the app to quit.
    bool handle(const SDL_Event& event, PlatformInbox& inbox);
    // Whether the window was shown, uncovered or resized since the last call: its picture must
    // be put up again even without a new frame.
    bool takeExposed() { return std::exchange(m_exposed, false); }

private:
    void goBackground(PlatformInbox& inbox);
    void goForeground(PlatformInbox& inbox);
    void handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, PlatformInbox& inbox);
    bool isShown(float windowX, float windowY) const;
    float surfaceX(float windowX) const;
    float surfaceY(float windowY) const;

    SdlWindowView m_view;
    bool m_mouseDown = false;
    bool m_inBackground = false;
    bool m_exposed = true;
    std::map<SDL_FingerID, int> m_fingers;
    int m_nextFingerId = 1;
};

}  // namespace engine
