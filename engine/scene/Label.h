#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Font.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A line or box of text, drawn as a sprite of a texture that holds the text in white; the
// sprite's colour (setColor) is therefore the text colour, and its opacity the text's.
//
// The texture is made at the screen's scale (the view's scale when it enlarges the design
// area), so text stays sharp on large screens; sizes and positions stay in points.
//
// Font: a system font name mapped through FontTable ("Helvetica-Bold", "Marker Felt", ...) or a
// font file found through FileUtils ("fonts/Marker Felt.ttf"); a font that cannot be found is
// logged and the bundled sans stands in. Size in points, one texel per point.
//
// Content size: the text box (dimensions) when one is set; a box of width w and height 0 wraps
// at w and takes the text's height; without a box, the text's extent. Empty text has size zero
// (or the box) and draws nothing. The size is current as soon as a setter returns; the texture
// is made again only when the text or the style changed, just before the label is next drawn.
class Label : public Sprite {
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontNameOrFile,
                         float fontSize);
    static Label* create(const std::string& text, const std::string& fontNameOrFile, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment = TextHAlignment::Center,
                         TextVAlignment vAlignment = TextVAlignment::Top);
    ~Label() override;

    bool initWithString(const std::string& text, const std::string& fontNameOrFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontNameOrFile);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    // Size::ZERO: no box.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    // Lines after wrapping.
    size_t getLineCount() const { return m_layout.lines.size(); }
    Font* getFont() const { return m_font.get(); }
    // How many times the text texture has been made; for tests of the re-render rule.
    unsigned int getRenderCount() const { return m_renderCount; }

    void visit(const AffineTransform& parentToWorld) override;
    void draw(const AffineTransform& nodeToWorld) override;

protected:
    Label() = default;

private:
    void updateFont();
    void updateLayout();
    void renderText();
    static float screenScale();

    std::string m_text;
    std::string m_fontName = "Helvetica";
    float m_fontSize = 12.0f;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::Center;
    TextVAlignment m_vAlignment = TextVAlignment::Top;

    RefPtr<Font> m_font;
    TextLayout m_layout;
    bool m_textureDirty = true;
    unsigned int m_renderCount = 0;
    unsigned int m_glGeneration = 0;
    float m_textureScale = 1.0f;  // texels per point of the current texture
};

}  // namespace engine
