#include "engine/platform/sdl/SdlEvents.h"

#include "engine/platform/PlatformInbox.h"

namespace engine {

SdlEventTranslator::SdlEventTranslator(float zoom, int surfaceWidth, int surfaceHeight)
    : m_zoom(zoom > 0.0f ? zoom : 1.0f),
      m_surfaceWidth(surfaceWidth),
      m_surfaceHeight(surfaceHeight) {}

void SdlEventTranslator::goBackground(PlatformInbox& inbox) {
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

bool SdlEventTranslator::handle(const SDL_Event& event, PlatformInbox& inbox) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    goBackground(inbox);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    goForeground(inbox);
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
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            m_mouseDown = true;
            inbox.touch(TouchPhase::Began, 0, event.button.x / m_zoom, event.button.y / m_zoom);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) {
                break;
            }
            inbox.touch(TouchPhase::Moved, 0, event.motion.x / m_zoom, event.motion.y / m_zoom);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !m_mouseDown) {
                break;
            }
            m_mouseDown = false;
            inbox.touch(TouchPhase::Ended, 0, event.button.x / m_zoom, event.button.y / m_zoom);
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
    const float x = finger.x * static_cast<float>(m_surfaceWidth);
    const float y = finger.y * static_cast<float>(m_surfaceHeight);
    auto found = m_fingers.find(finger.fingerId);
    if (type == SDL_FINGERDOWN) {
        if (found != m_fingers.end()) {
            return;
        }
        const int id = m_nextFingerId++;
        m_fingers[finger.fingerId] = id;
        inbox.touch(TouchPhase::Began, id, x, y);
        return;
    }
    if (found == m_fingers.end()) {
        return;
    }
    const int id = found->second;
    if (type == SDL_FINGERMOTION) {
        inbox.touch(TouchPhase::Moved, id, x, y);
    } else {
        m_fingers.erase(found);
        inbox.touch(TouchPhase::Ended, id, x, y);
    }
}

}  // namespace engine
