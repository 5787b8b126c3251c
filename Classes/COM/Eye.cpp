/*
 * Builds the eyes' picture name from skin and expression. The suffix table is indexed by EyeState,
 * so the two must keep the same order.
 */
#include "Classes/COM/Eye.h"

Eye* Eye::create() {
    return createTargetNode<Eye>();
}

void Eye::display(EyeState newState) {
    state = newState;
    TargetNode::display();
}

std::string Eye::getDisplayName() {
    static const char* const kSuffixes[] = {".png", "_l.png", "_r.png", "_c.png"};
    std::string name = skinLetter();
    if (!name.empty()) {
        name += "_eye";
    }
    if (state >= kEyeNormal && state <= kEyeC) {
        name += kSuffixes[state];
    }
    return name;
}
