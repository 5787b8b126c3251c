/*
 * Builds the mouth's picture name from skin and expression. The suffix table follows MouthState's
 * order, and a state outside it adds no suffix instead of reading past the table.
 */
#include "Classes/COM/Mouth.h"

Mouth* Mouth::create() {
    return createTargetNode<Mouth>();
}

bool Mouth::init() {
    if (!TargetNode::init()) {
        return false;
    }
    state = kMouthNormal;
    return true;
}

void Mouth::display(MouthState newState) {
    state = newState;
    TargetNode::display();
}

std::string Mouth::getDisplayName() {
    static const char* const kSuffixes[] = {"_mouth.png", "_pain.png", "_smile.png"};
    std::string name = skinLetter();
    if (state >= kMouthNormal && state <= kMouthSmile) {
        name += kSuffixes[state];
    }
    return name;
}
