/*
 * A model part whose picture follows an item number; the base's own display stays callable.
 */
#pragma once

#include "Classes/COM/TargetNode.h"

// Clothes: "clothes_0%d.png" for item 1 to 12.
class Clothes : public TargetNode {
public:
    static Clothes* create();
    bool init() override;

    void display(int newState);
    using TargetNode::display;
    std::string getDisplayName() override;

    int state = 1;
};
