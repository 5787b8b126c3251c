/*
 * Turns SDL window, key, mouse and finger events into calls on the platform inbox, and lets the
 * director wake the event loop by pushing an SDL event. A view describes where the surface area
 * sits in the window; presses are tested against it, and pointer positions are mapped through it
 * to surface pixels. Background state, the mouse button and the live fingers are remembered
 * between events, so pause and resume alternate, and moves and ends are passed on only for touches
 * that began here.
 */
#include "engine/platform/sdl/SdlEvents.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/PlatformInbox.h"

namespace engine {

// Scales the area to the largest size that fits the window with its proportions kept, and centres
// it. An area of 768 x 1024 in a 1024 x 1024 window gets scale min(1.33, 1) = 1, so it is shown
// 768 wide at x = 128, y = 0. Sizes below 1 are raised to 1 for the arithmetic, which keeps the
// divisions defined for an empty area or window.
SdlWindowView fitSurfaceArea(const FrameArea& area, int width, int height) {
    const float areaWidth = static_cast<float>(std::max(1, area.width));
    const float areaHeight = static_cast<float>(std::max(1, area.height));
    SdlWindowView view;
    view.area = area;
    view.windowWidth = static_cast<float>(std::max(1, width));
    view.windowHeight = static_cast<float>(std::max(1, height));
    const float scale = std::min(view.windowWidth / areaWidth, view.windowHeight / areaHeight);
    view.width = areaWidth * scale;
    view.height = areaHeight * scale;
    view.x = (view.windowWidth - view.width) / 2.0f;
    view.y = (view.windowHeight - view.height) / 2.0f;
    return view;
}

SdlEventTranslator::SdlEventTranslator(float zoom, int surfaceWidth, int surfaceHeight) {
    // Written as a negation so that NaN is replaced as well as zero and negative values. A zoom of
    // 0.5 shows a 768 x 1024 surface in a 384 x 512 window.
    if (!(zoom > 0.0f)) {
        zoom = 1.0f;
    }
    m_view.area = FrameArea{0, 0, std::max(1, surfaceWidth), std::max(1, surfaceHeight)};
    m_view.width = m_view.windowWidth = static_cast<float>(m_view.area.width) * zoom;
    m_view.height = m_view.windowHeight = static_cast<float>(m_view.area.height) * zoom;
}

// The right and bottom edges are excluded: a view 768 wide at x = 128 takes 128 up to but not
// including 896, so an accepted press maps inside the area.
bool SdlEventTranslator::isShown(float windowX, float windowY) const {
    return windowX >= m_view.x && windowX < m_view.x + m_view.width && windowY >= m_view.y &&
           windowY < m_view.y + m_view.height;
}

// With that view and an area starting at 0, window x 512 becomes (512 - 128) * 768 / 768 = 384.
// Nothing is clamped: a drag that reaches window x 100 gives -28.
float SdlEventTranslator::surfaceX(float windowX) const {
    return static_cast<float>(m_view.area.x) +
           (windowX - m_view.x) * static_cast<float>(m_view.area.width) / m_view.width;
}

float SdlEventTranslator::surfaceY(float windowY) const {
    return static_cast<float>(m_view.area.y) +
           (windowY - m_view.y) * static_cast<float>(m_view.area.height) / m_view.height;
}

void SdlEventTranslator::goBackground(PlatformInbox& inbox) {
    // One minimise can arrive as several events, such as minimised and focus lost; only the first
    // pauses the inbox.
    if (m_inBackground) {
        return;
    }
    m_inBackground = true;
    // The inbox cancels these; their later ends are not theirs any more.
    m_mouseDown = false;
    m_fingers.clear();
    inbox.pause();
}

void SdlEventTranslator::goForeground(PlatformInbox& inbox) {
    if (!m_inBackground) {
        return;
    }
    m_inBackground = false;
    inbox.resume();
}

Uint32 installSdlWake() {
    const Uint32 type = SDL_RegisterEvents(1);
    // SDL_RegisterEvents reports that it has run out of types with (Uint32)-1. The caller gets 0
    // in that case and no handler is installed.
    if (type == static_cast<Uint32>(-1)) {
        ENGINE_LOG_ERROR("sdl", "no event type left for waking the window; queued work waits");
        return 0;
    }
    // SDL_PushEvent may be called from any thread.
    Director::getInstance()->setWakeHandler([type] {
        // The event carries nothing but its type. Its arrival is enough to end a wait for SDL
        // events, and handle() lets it through without action.
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    });
    return type;
}

void uninstallSdlWake() {
    // Drops the handler that installSdlWake set, so the director pushes no more SDL events.
    Director::getInstance()->setWakeHandler(nullptr);
}

// Returns false only for a quit or a window close, which tells the caller to stop; ignored and
// unknown events return true.
bool SdlEventTranslator::handle(const SDL_Event& event, PlatformInbox& inbox) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    goBackground(inbox);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    goForeground(inbox);
                    // Set even if the app was not in the background, since a window shown again
                    // may need its picture redrawn.
                    m_exposed = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    m_exposed = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            goBackground(inbox);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            goForeground(inbox);
            break;
        case SDL_KEYDOWN:
            // A key held down sends repeats; only the first press counts.
            if (event.key.repeat) {
                break;
            }
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK:
                    inbox.key(KeypadKey::Back);
                    break;
                case SDLK_MENU:
                case SDLK_F1:
                    inbox.key(KeypadKey::Menu);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also produce mouse events; those come as finger events.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !isShown(static_cast<float>(event.button.x), static_cast<float>(event.button.y))) {
                break;
            }
            // A press may arrive while the app still counts as being in the background. The inbox
            // is resumed first, so that the touch does not reach it while paused.
            goForeground(inbox);
            m_mouseDown = true;
            inbox.touch(TouchPhase::Began, 0, surfaceX(static_cast<float>(event.button.x)),
                        surfaceY(static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Only the button state is checked, not isShown, so a drag that began on the picture
            // goes on beyond its edges.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) {
                break;
            }
            inbox.touch(TouchPhase::Moved, 0, surfaceX(static_cast<float>(event.motion.x)),
                        surfaceY(static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !m_mouseDown) {
                break;
            }
            m_mouseDown = false;
            inbox.touch(TouchPhase::Ended, 0, surfaceX(static_cast<float>(event.button.x)),
                        surfaceY(static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger, event.type, inbox);
            break;
        default:
            break;
    }
    return true;
}

void SdlEventTranslator::handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type,
                                      PlatformInbox& inbox) {
    // SDL gives finger positions as fractions of the window: 0.5 in a window 1024 wide is window x
    // 512.
    const float windowX = finger.x * m_view.windowWidth;
    const float windowY = finger.y * m_view.windowHeight;
    const float x = surfaceX(windowX);
    const float y = surfaceY(windowY);
    auto found = m_fingers.find(finger.fingerId);
    if (type == SDL_FINGERDOWN) {
        // A second down for a finger already tracked is ignored, as is one outside the picture.
        if (found != m_fingers.end() || !isShown(windowX, windowY)) {
            return;
        }
        goForeground(inbox);
        // Each press takes a new number, because SDL's finger ids are 64-bit and the inbox takes
        // an int.
        const int id = m_nextFingerId++;
        m_fingers[finger.fingerId] = id;
        inbox.touch(TouchPhase::Began, id, x, y);
        return;
    }
    // The finger went down outside the picture, or goBackground forgot it, so its moves and its
    // end are dropped.
    if (found == m_fingers.end()) {
        return;
    }
    const int id = found->second;
    if (type == SDL_FINGERMOTION) {
        inbox.touch(TouchPhase::Moved, id, x, y);
    } else {
        // Erasing invalidates found, which is why id was copied out above.
        m_fingers.erase(found);
        inbox.touch(TouchPhase::Ended, id, x, y);
    }
}

}  // namespace engine
