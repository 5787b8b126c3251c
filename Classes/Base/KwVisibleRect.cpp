/*
 * Works out how much larger than the design area the real one is, and turns design points into
 * positions inside it. setupVisibleRect stores its results in shared statics that the getters and
 * positionFor read, so it has to run first.
 */
#include "Classes/Base/KwVisibleRect.h"

#include "engine/scene/Node.h"

namespace {

engine::Size s_frameSize;
engine::Size s_designSize;
engine::Size s_realDesignSize;
engine::Vec2 s_offset;
float s_realDesignScale = 0.0f;

}  // namespace

void KwVisibleRect::setupVisibleRect(const engine::Size& frameSize,
                                     const engine::Size& designSize) {
    s_frameSize = frameSize;
    s_designSize = designSize;
    // Kept in 32-bit floats on purpose: positions on every screen derive from these values and
    // must come out the same as the layout was measured with.
    const float sx = frameSize.width / designSize.width;
    const float sy = frameSize.height / designSize.height;
    // The larger ratio over the smaller: a 1080 x 1920 frame on 768 x 1024 gives 1.40625 and
    // 1.875, so a scale of 1.333, a real size near 1024 x 1365 and an offset near (128, 171).
    const float scale = sx > sy ? sx / sy : sy / sx;
    s_realDesignScale = scale;
    s_realDesignSize = engine::Size(designSize.width * scale, designSize.height * scale);
    s_offset = engine::Vec2((s_realDesignSize.width - designSize.width) * 0.5f,
                            (s_realDesignSize.height - designSize.height) * 0.5f);
}

const engine::Size& KwVisibleRect::getFrameSize() {
    return s_frameSize;
}

const engine::Size& KwVisibleRect::getDesignSize() {
    return s_designSize;
}

const engine::Size& KwVisibleRect::getRealDesignSize() {
    return s_realDesignSize;
}

float KwVisibleRect::getRealDesignScale() {
    return s_realDesignScale;
}

const engine::Vec2& KwVisibleRect::getDesignOffset() {
    return s_offset;
}

engine::Vec2 KwVisibleRect::positionFor(const engine::Vec2& point, bool top, bool bottom,
                                        bool left) {
    float x = s_offset.x + point.x;
    float y = s_offset.y + point.y;
    // With offset.y at 171, a point at y 100 ends at 442 for top, 100 for bottom and 271 for
    // neither.
    if (top) {
        y = y + s_offset.y;
    } else if (bottom) {
        y = y - s_offset.y;
    }
    if (left) {
        x = x - s_offset.x;
    }
    return engine::Vec2(x, y);
}

void KwVisibleRect::setPosition(engine::Node* node, const engine::Vec2& point, bool top,
                                bool bottom, bool left) {
    if (!node) {
        return;
    }
    node->setPosition(positionFor(point, top, bottom, left));
}
