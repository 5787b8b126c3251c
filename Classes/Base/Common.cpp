#include "Classes/Base/Common.h"

#include "engine/base/Log.h"
#include "engine/scene/RenderTexture.h"

Common* Common::create() {
    return engine::createdOrNull(new Common(), &Common::init);
}

Common* Common::shareCommon() {
    static Common* instance = [] {
        Common* common = Common::create();
        common->retain();
        return common;
    }();
    return instance;
}

engine::Sprite* Common::capture(engine::Node* node) {
    if (!node) {
        ENGINE_LOG_ERROR("Common", "capture of no node");
        return nullptr;
    }
    const engine::Rect box = node->getBoundingBox();
    const int width = static_cast<int>(box.size.width);
    const int height = static_cast<int>(box.size.height);
    engine::RenderTexture* canvas = engine::RenderTexture::create(width, height);
    if (!canvas) {
        return nullptr;
    }
    canvas->begin();
    node->visit();
    canvas->end();

    // The display sprite carries the canvas's vertical flip, so it shows the picture upright
    // wherever it is added. The canvas stays alive with it: it keeps its pixels over a context
    // loss and puts them back into the same texture.
    engine::RefPtr<engine::Sprite> sprite = canvas->getSprite();
    captureSprite = sprite;
    captureCanvas = canvas;
    sprite->removeFromParentAndCleanup(true);
    return sprite.get();
}
