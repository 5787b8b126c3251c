#pragma once

#include <string>

#include "engine/scene/Layer.h"

// Base of the full-screen layers: lays the screen's background picture.
class BackLayer : public engine::Layer {
public:
    // Adds the picture (drawn for the 768 x 1024 design area) at z-order -1, tag 0, centred in
    // the design area and scaled by the real design scale, so that it covers the whole screen.
    void initLoadBg(const std::string& fileName);

protected:
    BackLayer() = default;
};
