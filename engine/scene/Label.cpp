#include "engine/scene/Label.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/GLContext.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

Label* Label::create() {
    return create("", "Helvetica", 12.0f);
}

Label* Label::create(const std::string& text, const std::string& fontNameOrFile, float fontSize) {
    return create(text, fontNameOrFile, fontSize, Size::ZERO);
}

Label* Label::create(const std::string& text, const std::string& fontNameOrFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createdEvenIfEmpty(new Label(), &Label::initWithString, text, fontNameOrFile, fontSize,
                              dimensions, hAlignment, vAlignment);
}

Label::~Label() = default;

bool Label::initWithString(const std::string& text, const std::string& fontNameOrFile,
                           float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment) {
    Sprite::init();
    m_text = text;
    m_fontName = fontNameOrFile;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    updateFont();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    updateLayout();
    Director::getInstance()->requestFrame();
}

void Label::setFontName(const std::string& fontNameOrFile) {
    if (fontNameOrFile == m_fontName) {
        return;
    }
    m_fontName = fontNameOrFile;
    updateFont();
}

void Label::setFontSize(float fontSize) {
    if (fontSize == m_fontSize) {
        return;
    }
    m_fontSize = fontSize;
    updateFont();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == m_dimensions) {
        return;
    }
    m_dimensions = dimensions;
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment != m_hAlignment) {
        m_hAlignment = alignment;
        m_textureDirty = true;
    }
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment != m_vAlignment) {
        m_vAlignment = alignment;
        m_textureDirty = true;
    }
}

void Label::updateFont() {
    m_font = Font::get(m_fontName, static_cast<int>(std::lround(m_fontSize)));
    updateLayout();
}

void Label::updateLayout() {
    m_layout = m_font->layout(m_text, m_dimensions.width);
    Size content = m_layout.size;
    if (m_dimensions.width > 0.0f) {
        content.width = m_dimensions.width;
    }
    if (m_dimensions.height > 0.0f) {
        content.height = m_dimensions.height;
    }
    setContentSize(content);
    m_textureDirty = true;
}

float Label::screenScale() {
    // Below 1 the screen shows fewer pixels than points; one texel per point is enough then.
    const float scale = Director::getInstance()->getOpenGLView()->getScaleX();
    return scale > 1.0f ? scale : 1.0f;
}

void Label::renderText() {
    ++m_renderCount;
    m_textureDirty = false;
    m_glGeneration = GLContext::generation();
    m_textureScale = screenScale();
    // The sprite would take the texture's size; the label keeps its own.
    const Size content = getContentSize();
    const int width = static_cast<int>(std::ceil(content.width * m_textureScale));
    const int height = static_cast<int>(std::ceil(content.height * m_textureScale));
    RenderedText image;
    if (!m_layout.lines.empty() && width > 0 && height > 0) {
        Font* font = m_font.get();
        TextLayout layout = m_layout;
        if (m_textureScale != 1.0f && font->hasFace()) {
            // The lines broken in points are kept, so the text fits the size already given;
            // only their widths are measured again in the larger face. By the face's own path,
            // so that a font that fell back is not looked up (and logged) again.
            font = Font::get(font->getPath(),
                             static_cast<int>(std::lround(m_fontSize * m_textureScale)));
            for (TextLine& line : layout.lines) {
                line.width = font->measureLine(line.text);
            }
        }
        image = font->render(layout, width, height, m_hAlignment, m_vAlignment);
    }
    if (image.rgba.empty()) {
        setTexture(static_cast<Texture2D*>(nullptr));
    } else {
        RefPtr<Texture2D> texture = makeRef<Texture2D>();
        texture->initWithData(image.rgba.data(), image.width, image.height, true);
        // The text is rendered again after a context loss: no copy of its pixels is kept.
        texture->forgetPixels();
        setTexture(texture.get());
    }
    setContentSize(content);
}

void Label::visit(const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    // A lost context took the texture with it: the text is rendered again.
    if (m_textureDirty || m_textureScale != screenScale() ||
        m_glGeneration != GLContext::generation()) {
        renderText();
    }
    Sprite::visit(parentToWorld);
}

void Label::draw(const AffineTransform& nodeToWorld) {
    Texture2D* texture = getTexture();
    if (!texture) {
        return;
    }
    // The texture may hold more texels than points; its top edge sits at the top of the
    // content, and the fraction of a point that rounding added hangs below and to the right.
    const float w = static_cast<float>(texture->getPixelsWide()) / m_textureScale;
    const float h = static_cast<float>(texture->getPixelsHigh()) / m_textureScale;
    const float top = getContentSize().height;
    const float bottom = top - h;

    const uint8_t opacity = getOpacity();
    const Color3B& c = getColor();
    auto premultiply = [opacity](uint8_t v) {
        return static_cast<uint8_t>((v * opacity + 127) / 255);
    };
    const Color4B color{premultiply(c.r), premultiply(c.g), premultiply(c.b), opacity};
    auto vertex = [&](float x, float y, float u, float v) {
        const Vec2 p = nodeToWorld.apply(Vec2(x, y));
        return V3F_C4B_T2F{p.x, p.y, 0.0f, color, u, v};
    };
    Quad quad;
    quad.tl = vertex(0.0f, top, 0.0f, 0.0f);
    quad.bl = vertex(0.0f, bottom, 0.0f, 1.0f);
    quad.tr = vertex(w, top, 1.0f, 0.0f);
    quad.br = vertex(w, bottom, 1.0f, 1.0f);
    QuadRenderer::getInstance().drawQuad(quad, texture, getGLProgram(), getBlendFunc());
}

}  // namespace engine
