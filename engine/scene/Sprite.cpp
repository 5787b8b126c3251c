#include "engine/scene/Sprite.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

uint8_t scaleByOpacity(uint8_t value, uint8_t opacity) {
    return static_cast<uint8_t>((value * opacity + 127) / 255);
}

}  // namespace

Sprite* Sprite::create() {
    return createdEvenIfEmpty(new Sprite(), &Sprite::init);
}

Sprite* Sprite::create(const std::string& filename) {
    return createdEvenIfEmpty(new Sprite(), &Sprite::initWithFile, filename);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createdEvenIfEmpty(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createdEvenIfEmpty(new Sprite(),
                              [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createdEvenIfEmpty(new Sprite(), &Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    // The cache logs a missing name.
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

Sprite::~Sprite() = default;

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    init();
    // The texture cache logs a missing or undecodable file with its name.
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    init();
    if (!texture) {
        ENGINE_LOG_ERROR("Sprite", "Sprite made with no texture");
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    init();
    if (!texture) {
        ENGINE_LOG_ERROR("Sprite", "Sprite made with no texture");
        return false;
    }
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    if (!frame) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    m_texture = texture;
    m_spriteFrame = nullptr;
    if (texture) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    } else {
        setTextureRect(Rect::ZERO);
    }
}

void Sprite::setTexture(const std::string& filename) {
    if (Texture2D* texture = TextureCache::getInstance().addImage(filename)) {
        setTexture(texture);
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRectWithOffset(rect, Vec2(), rect.size);
}

void Sprite::setTextureRectWithOffset(const Rect& rect, const Vec2& offset, const Size& untrimmed) {
    m_rect = rect;
    m_frameOffset = offset;
    setContentSize(untrimmed);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // Kept before the texture changes: the frame may be the only owner of its texture.
    RefPtr<SpriteFrame> keep(frame);
    m_texture = frame->getTexture();
    m_spriteFrame = frame;
    setTextureRectWithOffset(frame->getRect(), frame->getOffset(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() {
    if (!m_spriteFrame || !isFrameDisplayed(m_spriteFrame.get())) {
        if (!m_texture) {
            return nullptr;
        }
        m_spriteFrame =
            SpriteFrame::create(m_texture.get(), m_rect, false, m_frameOffset, getContentSize());
    }
    return m_spriteFrame.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->getOffset() == m_frameOffset;
}

void Sprite::draw(const AffineTransform& nodeToWorld) {
    if (!m_texture || m_rect.size.width <= 0.0f || m_rect.size.height <= 0.0f) {
        return;
    }
    const Size& content = getContentSize();
    // A trimmed frame sits inside the untrimmed size, centred and moved by its offset.
    const float x0 = (content.width - m_rect.size.width) * 0.5f + m_frameOffset.x;
    const float y0 = (content.height - m_rect.size.height) * 0.5f + m_frameOffset.y;
    const float x1 = x0 + m_rect.size.width;
    const float y1 = y0 + m_rect.size.height;

    const float texW = static_cast<float>(m_texture->getPixelsWide());
    const float texH = static_cast<float>(m_texture->getPixelsHigh());
    float left = m_rect.getMinX() / texW;
    float right = m_rect.getMaxX() / texW;
    // v = 0 is the image's top edge, which the sprite shows at its top.
    float top = m_rect.getMinY() / texH;
    float bottom = m_rect.getMaxY() / texH;
    if (m_flippedX) {
        std::swap(left, right);
    }
    if (m_flippedY) {
        std::swap(top, bottom);
    }

    const uint8_t opacity = getOpacity();
    const Color3B& c = getColor();
    const Color4B color = m_texture->hasPremultipliedAlpha()
                              ? Color4B{scaleByOpacity(c.r, opacity), scaleByOpacity(c.g, opacity),
                                        scaleByOpacity(c.b, opacity), opacity}
                              : Color4B{c.r, c.g, c.b, opacity};

    auto vertex = [&](float x, float y, float u, float v) {
        const Vec2 p = nodeToWorld.apply(Vec2(x, y));
        return V3F_C4B_T2F{p.x, p.y, 0.0f, color, u, v};
    };
    Quad quad;
    quad.tl = vertex(x0, y1, left, top);
    quad.bl = vertex(x0, y0, left, bottom);
    quad.tr = vertex(x1, y1, right, top);
    quad.br = vertex(x1, y0, right, bottom);
    QuadRenderer& renderer = QuadRenderer::getInstance();
    if (!drawsOnlyVisibleTexels()) {
        renderer.drawQuad(quad, m_texture.get(), getGLProgram(), m_blendFunc);
        return;
    }
    const Rect& visible = m_texture->getVisibleRect();
    const float minX = std::max(m_rect.getMinX(), visible.getMinX());
    const float maxX = std::min(m_rect.getMaxX(), visible.getMaxX());
    const float minY = std::max(m_rect.getMinY(), visible.getMinY());
    const float maxY = std::min(m_rect.getMaxY(), visible.getMaxY());
    if (minX >= maxX || minY >= maxY) {
        return;  // every texel the quad can sample is transparent black
    }
    if (minX == m_rect.getMinX() && maxX == m_rect.getMaxX() && minY == m_rect.getMinY() &&
        maxY == m_rect.getMaxY()) {
        renderer.drawQuad(quad, m_texture.get(), getGLProgram(), m_blendFunc);
        return;
    }
    // The quad stays whole, so that every pixel samples exactly where it did; the renderer only
    // rasterises the area where the visible part lands. Its edges in node space: flipping
    // mirrors where the part sits as well as how it is sampled.
    const float fromLeft = minX - m_rect.getMinX();
    const float toRight = maxX - m_rect.getMinX();
    const float fromTop = minY - m_rect.getMinY();
    const float toBottom = maxY - m_rect.getMinY();
    const float w = m_rect.size.width;
    const float h = m_rect.size.height;
    const float px0 = x0 + (m_flippedX ? w - toRight : fromLeft);
    const float px1 = x0 + (m_flippedX ? w - fromLeft : toRight);
    const float py0 = y0 + (m_flippedY ? fromTop : h - toBottom);
    const float py1 = y0 + (m_flippedY ? toBottom : h - fromTop);
    renderer.drawQuad(quad, m_texture.get(), getGLProgram(), m_blendFunc,
                      nodeToWorld.apply(Rect(px0, py0, px1 - px0, py1 - py0)));
}

bool Sprite::drawsOnlyVisibleTexels() const {
    // Outside the visible part the texture samples transparent black, which the standard
    // program turns into a transparent source, and these destination factors leave the
    // destination as it is for that. A program of the caller's may make something of it, and
    // other factors change the destination regardless.
    const GLenum dst = m_blendFunc.dst;
    return QuadRenderer::getInstance().isCullingEnabled() && getGLProgram() == nullptr &&
           (dst == GL_ONE || dst == GL_ONE_MINUS_SRC_ALPHA || dst == GL_ONE_MINUS_SRC_COLOR);
}

}  // namespace engine
