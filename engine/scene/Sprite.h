#pragma once

#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A textured quad: a rectangle of a texture (in texture pixels, origin top-left) shown at one
// point per texel, anchored at its centre by default. Drawn as one quad through the
// QuadRenderer with its colour premultiplied by its opacity, so consecutive sprites of one
// texture, program and blend function share a draw call.
//
// The create functions never return nullptr: a missing file, texture or frame gives an empty
// sprite of size zero that draws nothing, and one log line naming what was missing.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole texture and takes its size.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return m_texture.get(); }
    // Shows this part of the texture; the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_rect; }

    // The display frame: texture, rectangle, trim offset and untrimmed size of the frame.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame last set, or one made from the current texture and rectangle.
    SpriteFrame* getSpriteFrame();
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;

private:
    // Whether leaving out what lies beyond the texture's visible part gives the same pixels.
    bool drawsOnlyVisibleTexels() const;
    void setTextureRectWithOffset(const Rect& rect, const Vec2& offset, const Size& untrimmed);

    RefPtr<Texture2D> m_texture;
    RefPtr<SpriteFrame> m_spriteFrame;
    Rect m_rect;
    Vec2 m_frameOffset;  // trim offset of the display frame, y up
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
