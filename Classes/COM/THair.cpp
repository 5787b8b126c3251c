/*
 * Turns a style number into the image name that TargetNode::display() fetches through the virtual
 * getDisplayName(). init() only sets style 1; nothing is shown until display() runs.
 */
#include "Classes/COM/THair.h"

#include "Classes/Base/Common.h"

THair* THair::create() {
    return createTargetNode<THair>();
}

bool THair::init() {
    if (!TargetNode::init()) {
        return false;
    }
    state = 1;
    return true;
}

void THair::display(int newState) {
    state = newState;
    TargetNode::display();
}

std::string THair::getDisplayName() {
    // Style 9 with model 2 gives "hair_09_2.png".
    if (state == 9) {
        const std::string model = "_" + std::to_string(Common::shareCommon()->selectedModel);
        return numberedImageName("hair", state, (model + ".png").c_str());
    }
    return numberedImageName("hair", state);
}
