#pragma once

#include "Classes/COM/TargetNode.h"

// A pair of glasses: "glasses_0%d.png" for item 1 to 10.
class Glasses : public TargetNode {
public:
    static Glasses* create();
    bool init() override;

    void display(int newState);
    using TargetNode::display;
    std::string getDisplayName() override;

    int state = 1;
};
