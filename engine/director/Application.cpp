/*
 * Tracks the most recently constructed Application; destroying an older one leaves the newer
 * registered, and getInstance() gives null when none is.
 */
#include "engine/director/Application.h"

namespace engine {

namespace {

Application* s_instance = nullptr;

}  // namespace

Application::Application() {
    s_instance = this;
}

Application::~Application() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

Application* Application::getInstance() {
    return s_instance;
}

}  // namespace engine
