/*
 * Fades from one scene to another through a solid colour while standing in as the running scene
 * itself. Entering it turns touch dispatch off and enters the incoming scene, so both scenes are
 * live during the fade. Its update adds up time until finish() exits the outgoing scene, turns
 * touches back on and has the director put the incoming scene in its place. The director can also
 * call finish() early, when another scene change is asked for.
 */
#include "engine/director/TransitionFade.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    ENGINE_ASSERT(scene != nullptr, "TransitionFade::create: scene must not be null");
    if (!scene) {
        return nullptr;
    }
    return createdEvenIfEmpty(new TransitionFade(), &TransitionFade::initWithDuration, duration,
                              scene, color);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade::~TransitionFade() = default;

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    Scene::init();
    m_duration = std::max(duration, 0.0f);
    m_inScene = scene;
    m_color = color;
    return true;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    m_started = true;
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->cancelAllClaimedTouches();
    touches->setDispatchEvents(false);
    if (m_outScene) {
        m_outScene->onExitTransitionDidStart();
    }
    m_inScene->onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    m_elapsed += dt;
    // Summed frame times drift below the exact total (60 x 1/60 < 1 in floats); a tenth of a
    // millisecond of slack lets a fade end on the frame its duration names.
    if (m_elapsed + 1e-4f >= m_duration) {
        finish();
    }
}

void TransitionFade::finish() {
    if (m_finished || !m_started) {
        return;
    }
    // Set before the scene callbacks: one that changes scenes can lead back here through the
    // director, and the outgoing scene must not be exited twice.
    m_finished = true;
    unscheduleUpdate();
    if (m_outScene) {
        m_outScene->onExit();
        if (m_cleanupOutScene) {
            m_outScene->cleanup();
        }
    }
    m_inScene->onEnterTransitionDidFinish();
    Director* director = Director::getInstance();
    director->getTouchDispatcher()->setDispatchEvents(true);
    // The local reference keeps the outgoing scene until transitionFinished has returned, though
    // the fade has let go of it.
    RefPtr<Scene> outScene = std::move(m_outScene);
    m_outScene = nullptr;
    director->transitionFinished(this, m_inScene.get());
}

void TransitionFade::onExit() {
    Scene::onExit();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
}

void TransitionFade::visit(const AffineTransform& parentToWorld) {
    // With a duration of 2, 0.5 s gives t = 0.25 and alpha 0.5 over the outgoing scene; 1.5 s
    // gives alpha 0.5 over the incoming one. A zero duration shows the incoming scene uncovered.
    const float t = m_duration > 0.0f ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    float alpha = 0.0f;
    // The colour rises over the outgoing scene, then falls away from the incoming one.
    if (t < 0.5f) {
        if (m_outScene) {
            m_outScene->visit(parentToWorld);
        }
        alpha = t * 2.0f;
    } else {
        m_inScene->visit(parentToWorld);
        alpha = (1.0f - t) * 2.0f;
    }
    Director* director = Director::getInstance();
    const Rect area(director->getVisibleOrigin(), director->getVisibleSize());
    QuadRenderer::getInstance().drawSolidRect(area, Color4F::from(m_color, alpha));
}

}  // namespace engine
