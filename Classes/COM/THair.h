#pragma once

#include "Classes/COM/TargetNode.h"

// The hairstyle, 1 to 9: "hair_0%d.png"; style 9 comes per model as "hair_09_%d.png".
class THair : public TargetNode {
public:
    static THair* create();
    bool init() override;

    void display(int newState);
    using TargetNode::display;
    std::string getDisplayName() override;

    int state = 1;
};
