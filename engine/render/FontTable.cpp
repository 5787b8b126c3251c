#include "engine/render/FontTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace engine {

namespace {

constexpr const char* kMarkerFeltFile = "fonts/Marker Felt.ttf";

// Sans names of any weight share the one bold sans we ship: every label in the game that asks
// for a sans is bold or small enough that the difference does not show.
constexpr std::array<std::pair<std::string_view, const char*>, 8> kTable{{
    {"Helvetica", FontTable::DEFAULT_FONT_FILE},
    {"Helvetica-Bold", FontTable::DEFAULT_FONT_FILE},
    {"Arial", FontTable::DEFAULT_FONT_FILE},
    {"Arial-BoldMT", FontTable::DEFAULT_FONT_FILE},
    {"ArialMT", FontTable::DEFAULT_FONT_FILE},
    {"Marker Felt", kMarkerFeltFile},
    {"MarkerFelt-Thin", kMarkerFeltFile},
    {"MarkerFelt-Wide", kMarkerFeltFile},
}};

}  // namespace

std::string FontTable::fileForFontName(const std::string& name) {
    for (const auto& [systemName, file] : kTable) {
        if (systemName == name) {
            return file;
        }
    }
    return {};
}

bool FontTable::looksLikeFontFile(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

}  // namespace engine
