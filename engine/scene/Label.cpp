#include "engine/scene/Label.h"

#include <cmath>

#include "engine/render/GLContext.h"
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
    auto* label = new Label();
    label->initWithString(text, fontNameOrFile, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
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

void Label::renderText() {
    ++m_renderCount;
    m_textureDirty = false;
    m_glGeneration = GLContext::generation();
    // The sprite takes the texture's size; the label keeps its own (a box may be fractional).
    const Size content = getContentSize();
    const int width = static_cast<int>(std::ceil(content.width));
    const int height = static_cast<int>(std::ceil(content.height));
    if (m_layout.lines.empty() || width <= 0 || height <= 0) {
        setTexture(static_cast<Texture2D*>(nullptr));
        setContentSize(content);
        return;
    }
    const RenderedText image = m_font->render(m_layout, width, height, m_hAlignment, m_vAlignment);
    if (image.rgba.empty()) {
        setTexture(static_cast<Texture2D*>(nullptr));
        setContentSize(content);
        return;
    }
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    texture->initWithData(image.rgba.data(), image.width, image.height, true);
    setTexture(texture.get());
    setContentSize(content);
}

void Label::visit(const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    if (m_textureDirty) {
        renderText();
    } else if (m_glGeneration != GLContext::generation()) {
        // The context was lost: the texture re-uploads from its own copy of the pixels.
        if (Texture2D* texture = getTexture()) {
            texture->reload();
        }
        m_glGeneration = GLContext::generation();
    }
    Sprite::visit(parentToWorld);
}

}  // namespace engine
