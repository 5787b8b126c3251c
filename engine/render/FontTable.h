#pragma once

#include <string>

namespace engine {

// Maps the system font names the game asks for to the fonts shipped in Resources/fonts.
class FontTable {
public:
    // The bundled sans, used for the sans names and whenever a font cannot be found.
    static constexpr const char* DEFAULT_FONT_FILE = "fonts/LiberationSans-Bold.ttf";

    // The bundled file standing in for a system font name ("Helvetica-Bold", "Arial",
    // "Marker Felt", ...), or "" when the name is not in the table.
    static std::string fileForFontName(const std::string& name);
    // True when the name ends in a font file extension (.ttf, .otf, .ttc; any case).
    static bool looksLikeFontFile(const std::string& name);
};

}  // namespace engine
