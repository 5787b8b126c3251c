#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Fits the 768 x 1024 portrait design area onto the real screen. The state is class-wide, set
// once at launch by setupVisibleRect and all zero before that.
//
// The real design size is the design size grown by the ratio of the frame's aspect to the
// design's (always >= 1); handed to the view with the no-border policy, the design area then
// sits centred in it, offset by half the difference.
class KwVisibleRect {
public:
    KwVisibleRect() = delete;

    static void setupVisibleRect(const engine::Size& frameSize, const engine::Size& designSize);

    static const engine::Size& getFrameSize();
    static const engine::Size& getDesignSize();
    static const engine::Size& getRealDesignSize();
    static float getRealDesignScale();
    static const engine::Vec2& getDesignOffset();

    // Places the node at a design point. top keeps its distance from the screen's top edge,
    // bottom (when top is not set) from the bottom edge; left keeps it from the left edge.
    static void setPosition(engine::Node* node, const engine::Vec2& point, bool top = false,
                            bool bottom = false, bool left = false);
    // The position setPosition gives, without a node.
    static engine::Vec2 positionFor(const engine::Vec2& point, bool top, bool bottom, bool left);
};
