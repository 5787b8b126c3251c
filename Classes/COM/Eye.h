#pragma once

#include "Classes/COM/EyeState.h"
#include "Classes/COM/TargetNode.h"

// The model's eyes: skin prefix + "_eye" + ".png", "_l.png", "_r.png" or "_c.png" by state.
class Eye : public TargetNode {
public:
    static Eye* create();

    void display(EyeState newState);
    using TargetNode::display;
    std::string getDisplayName() override;

    int state = kEyeNormal;
};
