/*
 * Keeps a hat's item number in state, 1 after init, and builds the picture's file name from it.
 */
#include "Classes/COM/Cap.h"

Cap* Cap::create() {
    return createTargetNode<Cap>();
}

bool Cap::init() {
    if (!TargetNode::init()) {
        return false;
    }
    state = 1;
    return true;
}

void Cap::display(int newState) {
    state = newState;
    TargetNode::display();
}

std::string Cap::getDisplayName() {
    return numberedImageName("hat", state);
}
