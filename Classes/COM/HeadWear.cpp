/*
 * Keeps the accessory's item number in state, 1 after init, and builds the picture's file name
 * from it.
 */
#include "Classes/COM/HeadWear.h"

HeadWear* HeadWear::create() {
    return createTargetNode<HeadWear>();
}

bool HeadWear::init() {
    if (!TargetNode::init()) {
        return false;
    }
    state = 1;
    return true;
}

void HeadWear::display(int newState) {
    state = newState;
    TargetNode::display();
}

std::string HeadWear::getDisplayName() {
    return numberedImageName("accessories", state);
}
