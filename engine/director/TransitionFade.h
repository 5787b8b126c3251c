#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene that fades from the running scene to another through a colour.
//
// When it starts (the director makes it the running scene) the incoming scene enters and the
// outgoing one is told its exit transition started; the outgoing scene is shown under the
// colour fading in for the first half, the incoming one under the colour fading out for the
// second; when the duration is over the outgoing scene exits and is cleaned up, the incoming
// one hears that its enter transition finished and takes the transition's place on the
// director's stack. No touch is dispatched while it runs; touches claimed when it starts are
// cancelled.
class TransitionFade : public Scene {
public:
    // nullptr (with an assertion) when the scene is null.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);
    ~TransitionFade() override;

    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const { return m_duration; }
    bool isFinished() const { return m_finished; }

    // Ends the transition now, as if its time were up (idempotent).
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(const AffineTransform& parentToWorld) override;

private:
    TransitionFade() = default;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    friend class Director;
    void setOutScene(Scene* scene) { m_outScene = scene; }

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    Color3B m_color = Color3B::BLACK;
    bool m_started = false;
    bool m_finished = false;
    bool m_cleanupOutScene = true;
};

}  // namespace engine
