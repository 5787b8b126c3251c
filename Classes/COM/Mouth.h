#pragma once

#include "Classes/COM/MouthState.h"
#include "Classes/COM/TargetNode.h"

// The model's mouth: skin letter + "_mouth.png", "_pain.png" or "_smile.png" by state.
class Mouth : public TargetNode {
public:
    static Mouth* create();
    bool init() override;

    void display(MouthState newState);
    using TargetNode::display;
    std::string getDisplayName() override;

    int state = kMouthNormal;
};
