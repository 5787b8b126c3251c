#pragma once

namespace engine {
class Scene;
}

// Every change of screen fades through white over the same time.
constexpr float kScreenFadeSeconds = 1.0f;

// Replaces the running scene by `next`, fading through white over kScreenFadeSeconds.
void fadeToScreen(engine::Scene* next);
