/*
 * Fills the node's content rectangle with one flat colour, as two triangles. Colour, opacity and
 * size are kept in the node's own properties and read afresh on each draw, so changing any of them
 * needs no rebuilding step.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createdEvenIfEmpty(new LayerColor(), &LayerColor::init);
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createdEvenIfEmpty(new LayerColor(), &LayerColor::initWithColor, color, width, height);
}

bool LayerColor::init() {
    const Size win = Director::getInstance()->getWinSize();
    // With alpha 0 and the default blend function, draw returns early until an opacity is set.
    return initWithColor(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Has to come first: Layer::init sets the content size to the window's, which would otherwise
    // overwrite the size given here.
    Layer::init();
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

void LayerColor::draw(const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    const uint8_t opacity = getOpacity();
    // The shortcut is limited to this blend function, since with another one even a fully
    // transparent source may change what is behind it.
    if (opacity == 0 && m_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        return;  // nothing to add
    }
    const Color3B& c = getColor();
    // Adding 127 before the division rounds to the nearest value instead of down: a channel of 101
    // at opacity 128 gives (12928 + 127) / 255 = 51, where plain division gives 50.
    const Color4B premultiplied{static_cast<uint8_t>((c.r * opacity + 127) / 255),
                                static_cast<uint8_t>((c.g * opacity + 127) / 255),
                                static_cast<uint8_t>((c.b * opacity + 127) / 255), opacity};
    const Vec2 corners[4] = {nodeToWorld.apply(Vec2(0, 0)), nodeToWorld.apply(Vec2(size.width, 0)),
                             nodeToWorld.apply(Vec2(0, size.height)),
                             nodeToWorld.apply(Vec2(size.width, size.height))};
    auto vertex = [&](int i) {
        return V3F_C4B_T2F{corners[i].x, corners[i].y, 0.0f, premultiplied, 0.0f, 0.0f};
    };
    // The corners run bottom-left, bottom-right, top-left, top-right in node space, so the two
    // triangles share the diagonal from corner 1 to corner 2.
    const V3F_C4B_T2F vertices[6] = {vertex(0), vertex(1), vertex(2),
                                     vertex(2), vertex(1), vertex(3)};
    QuadRenderer::getInstance().drawTriangles(vertices, 6, m_blendFunc, getGLProgram());
}

}  // namespace engine
