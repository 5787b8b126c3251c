#pragma once

#include "Classes/COM/TargetNode.h"

// An accessory: "accessories_0%d.png" for item 1 to 7.
class HeadWear : public TargetNode {
public:
    static HeadWear* create();
    bool init() override;

    void display(int newState);
    using TargetNode::display;
    std::string getDisplayName() override;

    int state = 1;
};
