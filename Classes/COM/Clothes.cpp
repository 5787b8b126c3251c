/*
 * Keeps the clothes' item number in state, 1 after init, and builds the picture's file name from
 * it.
 */
#include "Classes/COM/Clothes.h"

Clothes* Clothes::create() {
    return createTargetNode<Clothes>();
}

bool Clothes::init() {
    if (!TargetNode::init()) {
        return false;
    }
    state = 1;
    return true;
}

void Clothes::display(int newState) {
    state = newState;
    TargetNode::display();
}

std::string Clothes::getDisplayName() {
    return numberedImageName("clothes", state);
}
