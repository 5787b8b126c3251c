#pragma once

#include <SDL.h>

#include <map>

namespace engine {

class PlatformInbox;

// Turns SDL's events into the inbox's calls. Needs no window, so it is tested with made-up
// events. The left mouse button is finger 0 and touch-screen fingers are numbered from 1
// (touch screens' imitated mouse events are skipped); positions are window pixels divided by
// the zoom, or finger positions scaled to the surface. Escape, Backspace and the Android back
// key are the back key, the menu key and F1 the menu key (repeats skipped). Minimising, losing
// the focus or the system's will-enter-background pause the app; restoring, the focus back or
// did-enter-foreground resume it (the inbox cancels the fingers still down at a pause, and
// this forgets them). Closing the window asks to quit.
class SdlEventTranslator {
public:
    // zoom: window pixels per surface pixel; the surface is width x height pixels.
    SdlEventTranslator(float zoom, int surfaceWidth, int surfaceHeight);

    // False when the event asks the app to quit.
    bool handle(const SDL_Event& event, PlatformInbox& inbox);

private:
    void goBackground(PlatformInbox& inbox);
    void goForeground(PlatformInbox& inbox);
    void handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, PlatformInbox& inbox);

    float m_zoom;
    int m_surfaceWidth;
    int m_surfaceHeight;
    bool m_mouseDown = false;
    bool m_inBackground = false;
    std::map<SDL_FingerID, int> m_fingers;
    int m_nextFingerId = 1;
};

}  // namespace engine
