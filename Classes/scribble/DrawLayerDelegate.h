#pragma once

// Hears when a stroke on a DrawLayer begins and ends, so that its owner can get out of the
// finger's way while the child draws. Each stroke gives exactly one start and one end.
class DrawLayerDelegate {
public:
    virtual ~DrawLayerDelegate() = default;
    virtual void drawLayerStartDraw() {}
    virtual void drawLayerEndDraw() {}
};
