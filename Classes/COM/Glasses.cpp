/*
 * Keeps the glasses' item number in state, 1 after init, and builds the picture's file name from
 * it.
 */
#include "Classes/COM/Glasses.h"

Glasses* Glasses::create() {
    return createTargetNode<Glasses>();
}

bool Glasses::init() {
    if (!TargetNode::init()) {
        return false;
    }
    state = 1;
    return true;
}

void Glasses::display(int newState) {
    state = newState;
    TargetNode::display();
}

std::string Glasses::getDisplayName() {
    return numberedImageName("glasses", state);
}
