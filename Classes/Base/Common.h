#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

// The process-wide shared state of the screens. One instance, made on first use and never
// released; it is never added to a scene.
class Common : public engine::Node {
public:
    static Common* shareCommon();
    static Common* create();

    // Draws the node (with its own position and transform) into a new off-screen picture of its
    // bounding box's size, truncated to whole pixels, and returns a parentless sprite showing it
    // upright. The sprite is kept in captureSprite, replacing the previous capture, until a
    // dress-up chooser takes it over. nullptr (and captureSprite unchanged) when the node is
    // null or no picture can be made.
    //
    // The picture's canvas is kept with it, so that its texture (the one captureSprite and any
    // sprite made of it show) gets its pixels back after a loss of the graphics context.
    engine::Sprite* capture(engine::Node* node);

    // The last capture not taken over yet, or nothing.
    engine::RefPtr<engine::Sprite> captureSprite;
    // The canvas the last capture was drawn into.
    engine::RefPtr<engine::RenderTexture> captureCanvas;
    // 1 white, 2 yellow, 3 black; 0 until the player picks a model.
    int selectedModel = 0;
    // True while "MenuBGMMusic" is the background track.
    bool menuMusicPlaying = false;

protected:
    Common() = default;
};
