#pragma once

#include <string>

namespace engine {
class Sprite;
}

// A sprite showing white text in the bundled sans, wrapped to maxWidth (0: one line per
// '\n'), centred. Needs a GL context. Autoreleased; never nullptr (empty text: an empty sprite).
engine::Sprite* createTextSprite(const std::string& text, int pixelSize, float maxWidth);
