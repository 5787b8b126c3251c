/*
 * Shows the frames of an Animation on a Sprite as the action's progress t runs from 0 to 1. The
 * duration is worked out from the frame list when the Animate is created, so the frames, delay and
 * loops have to be set before that. startWithTarget remembers the sprite's frame, update picks an
 * index from t, and stop puts the remembered frame back if the Animation asks for it.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) {
        m_frames.emplace_back(frame);
    }
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    // A picture that cannot be loaded is skipped; the lookup or the decoder has logged it.
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        return;
    }
    const Size size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, size.width, size.height)));
}

// Four frames at 0.1 seconds with 2 loops last 0.8 seconds.
float Animation::getDuration() const {
    return m_delayPerUnit * static_cast<float>(m_frames.size()) * static_cast<float>(m_loops);
}

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    animate->m_animation = animation;
    animate->initWithDuration(animation ? animation->getDuration() : 0.0f);
    return autoreleased(animate);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_shownIndex = -1;
    m_originalFrame.reset();
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        m_originalFrame = sprite->getSpriteFrame();
    }
}

// The frame is restored before the base stop, because that clears m_target, which the cast needs.
void Animate::stop() {
    if (m_animation && m_animation->getRestoreOriginalFrame() && m_originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(m_target)) {
            sprite->setSpriteFrame(m_originalFrame.get());
        }
    }
    m_originalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite || !m_animation || m_animation->getFrames().empty()) {
        return;
    }
    const auto& frames = m_animation->getFrames();
    const int count = static_cast<int>(frames.size());
    const unsigned int loops = std::max(1u, m_animation->getLoops());
    // The end is pinned to the last frame: at t = 1 the modulo below would wrap round to frame 0.
    // Before that, 4 frames in 2 loops at t = 0.6 give position 4.8, so index 4 % 4 = 0, the first
    // frame of the second loop.
    int index = count - 1;
    if (t < 1.0f) {
        const float position = t * static_cast<float>(count) * static_cast<float>(loops);
        index = static_cast<int>(std::floor(position)) % count;
    }
    // The sprite is touched only when the index changes, not on each update.
    if (index != m_shownIndex) {
        m_shownIndex = index;
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
    }
}

}  // namespace engine
