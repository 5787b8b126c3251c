#pragma once

namespace engine {

// The names of the notifications the engine posts through NotificationCenter.

// The app is about to leave the screen; posted while the GL context is still current, so
// that canvases can copy their pixels out.
inline constexpr const char* kComeToBackground = "event_come_to_background";
// The app is back with a working context (re-created if it was lost); canvases rebuild and
// put their pixels back.
inline constexpr const char* kComeToForeground = "event_come_to_foreground";

}  // namespace engine
