#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// A node that shows exactly one image file, the one named by getDisplayName(). The node's
// content size is the image's size and the image sprite sits at its centre, so with an anchor
// of (0.5, 0.5) the node's position is the centre of its image.
class TargetNode : public engine::Node {
public:
    // Rebuilds the shown image from getDisplayName(), reusing the one image sprite once it
    // exists. An empty name (logged) or an image that cannot be loaded shows nothing; the node
    // keeps working and a later display() with a good name shows it again.
    void display();

    // The image file to show; empty for none. The base shows none.
    virtual std::string getDisplayName();

    // None until the first display() with a name. Also a child of this node.
    engine::RefPtr<engine::Sprite> displaySprite;

protected:
    TargetNode() = default;
};

// Allocates, initialises and autoreleases a node, or returns nullptr when init() fails.
template <typename T>
T* createTargetNode() {
    return engine::createdOrNull(new T(), &T::init);
}

// The name of a numbered item image: prefix + "_0" + n in plain decimal + suffix, so 10 gives
// "glasses_010.png".
std::string numberedImageName(const char* prefix, int number, const char* suffix = ".png");

// "w", "y" or "b" for the model choice held by Common (1, 2, 3), empty for anything else.
std::string skinLetter();
