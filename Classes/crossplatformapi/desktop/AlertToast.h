#pragma once

#include <string>

#include "engine/scene/LayerColor.h"

// The desktop's alert: the text in white on a dark band across the lower middle of the
// screen, shown for DURATION seconds over everything, then removed. It takes no touches.
// Needs a GL context (the text becomes a texture).
class AlertToast : public engine::LayerColor {
public:
    static constexpr float DURATION = 2.5f;
    static constexpr int FONT_SIZE = 40;

    static AlertToast* create(const std::string& text);

protected:
    AlertToast() = default;

private:
    bool initWithText(const std::string& text);
};
