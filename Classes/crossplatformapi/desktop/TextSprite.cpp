/*
 * Lays the text out, renders it to an RGBA bitmap of the measured size and wraps that in a
 * texture; a failed upload yields an empty sprite.
 */
#include "Classes/crossplatformapi/desktop/TextSprite.h"

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/FontTable.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

engine::Sprite* createTextSprite(const std::string& text, int pixelSize, float maxWidth) {
    engine::Font* font = engine::Font::get(engine::FontTable::DEFAULT_FONT_FILE, pixelSize);
    const engine::TextLayout layout = font->layout(text, maxWidth);
    // Rounded up so that a fractional last column or row still gets its pixel: 100.2 becomes 101.
    const int width = static_cast<int>(std::ceil(layout.size.width));
    const int height = static_cast<int>(std::ceil(layout.size.height));
    if (width <= 0 || height <= 0) {
        return engine::Sprite::create();
    }
    const engine::RenderedText rendered = font->render(
        layout, width, height, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    auto* texture = new engine::Texture2D();
    engine::Sprite* sprite = nullptr;
    if (texture->initWithData(rendered.rgba.data(), rendered.width, rendered.height, true)) {
        sprite = engine::Sprite::createWithTexture(texture);
    } else {
        sprite = engine::Sprite::create();
    }
    // Drops the reference from new: the sprite's own hold now keeps the texture, and after a
    // failed upload nothing does.
    texture->release();
    return sprite;
}
