#pragma once

#include "Classes/COM/TargetNode.h"

// A hat: "hat_0%d.png" for item 1 to 14.
class Cap : public TargetNode {
public:
    static Cap* create();
    bool init() override;

    void display(int newState);
    using TargetNode::display;
    std::string getDisplayName() override;

    int state = 1;
};
