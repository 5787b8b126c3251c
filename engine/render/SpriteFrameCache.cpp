/*
 * Keeps sprite frames by name and fills that store from atlas property lists. Loading runs in
 * stages: the file is found and parsed, each entry is checked into a pending list, the texture is
 * loaded, and the rectangles are compared with its size. Both maps are written only after the last
 * check, so a rejected atlas leaves the stored frames as they were. The second map remembers which
 * names an atlas added, which serves both removal by file and the test for whether a repeated load
 * has work to do.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr const char* kTag = "SpriteFrameCache";

// Integers, or reals with an integral value (some writers emit <real> for whole numbers).
std::optional<long long> integerValue(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end()) {
        return std::nullopt;
    }
    const Value& value = it->second;
    if (value.getType() == Value::Type::Integer) {
        return value.asLongLong();
    }
    if (value.getType() == Value::Type::Float) {
        double d = value.asDouble();
        // The range test comes before the cast, because converting a double that does not fit a
        // long long is undefined. 64.0 gives 64, while 64.5, NaN and 1e9 give nothing.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9) {
            return static_cast<long long>(d);
        }
    }
    return std::nullopt;
}

std::optional<float> numberValue(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end()) {
        return std::nullopt;
    }
    Value::Type type = it->second.getType();
    if (type != Value::Type::Integer && type != Value::Type::Float) {
        return std::nullopt;
    }
    float f = it->second.asFloat();
    // Checked after the conversion to float, so a double too large for a float is refused as well.
    return std::isfinite(f) ? std::optional<float>(f) : std::nullopt;
}

// A checked frame that waits for its texture; it becomes a SpriteFrame once the whole atlas has
// passed.
struct PendingFrame {
    std::string name;
    Rect rect;
    Vec2 offset;
    Size originalSize;
};

// Reads one frame entry; on a fault fills `fault` and returns false.
bool parseFrame(const std::string& name, const Value& entry, PendingFrame& out,
                std::string& fault) {
    if (entry.getType() != Value::Type::Map) {
        fault = "frame \"" + name + "\" is not a dictionary";
        return false;
    }
    const ValueMap& map = entry.asValueMap();
    auto x = integerValue(map, "x");
    auto y = integerValue(map, "y");
    auto width = integerValue(map, "width");
    auto height = integerValue(map, "height");
    if (!x || !y || !width || !height) {
        fault = "frame \"" + name + "\" lacks an integer x, y, width or height";
        return false;
    }
    if (*x < 0 || *y < 0 || *width <= 0 || *height <= 0) {
        fault = "frame \"" + name + "\" has a negative position or an empty size";
        return false;
    }
    Vec2 offset;
    // An absent key keeps the offset at its default, but a key with a bad value fails the frame.
    // Each target points into the local offset, so the loop writes straight to x or y.
    for (auto [key, target] : {std::pair{"offsetX", &offset.x}, std::pair{"offsetY", &offset.y}}) {
        if (map.count(key)) {
            auto v = numberValue(map, key);
            if (!v) {
                fault = "frame \"" + name + "\" has a non-numeric " + key;
                return false;
            }
            *target = *v;
        }
    }
    // The untrimmed size starts as the frame's own size, and each side is replaced separately. A
    // 30 x 20 frame with only sourceWidth 40 ends up with 40 x 20.
    Size original(static_cast<float>(*width), static_cast<float>(*height));
    for (auto [key, target] :
         {std::pair{"sourceWidth", &original.width}, std::pair{"sourceHeight", &original.height}}) {
        if (map.count(key)) {
            auto v = integerValue(map, key);
            if (!v || *v <= 0) {
                fault = "frame \"" + name + "\" has an invalid " + key;
                return false;
            }
            *target = static_cast<float>(*v);
        }
    }
    // The output is written only here, so a failed parse leaves it untouched.
    out = {name,
           Rect(static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*width),
                static_cast<float>(*height)),
           offset, original};
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Refused before the map is touched, so a frame already stored under this name stays.
    if (!frame) {
        ENGINE_LOG_ERROR(kTag, "addSpriteFrame: no frame for \"%s\"", name.c_str());
        return;
    }
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        ENGINE_LOG_ERROR(kTag, "no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    // Atlases are keyed by the name as passed, not by the resolved path. The atlas counts as
    // loaded only while every name it added is still present; if one was removed, the file is read
    // again and all its frames are made anew.
    if (auto loaded = m_atlases.find(plistName); loaded != m_atlases.end()) {
        bool complete = true;
        for (const auto& name : loaded->second) {
            complete = complete && m_frames.count(name) > 0;
        }
        if (complete) {
            return true;
        }
    }
    FileUtils& files = FileUtils::getInstance();
    // A missing, unreadable or malformed file is logged by FileUtils, naming it and the fault;
    // the faults of a well-formed atlas are logged here.
    std::string fullPath = files.fullPathForFilename(plistName);
    if (fullPath.empty()) {
        return false;
    }
    // Returns false so that each check can log and leave in one statement.
    auto fail = [&](const std::string& fault) {
        ENGINE_LOG_ERROR(kTag, "atlas \"%s\": %s; no frames added", plistName.c_str(),
                         fault.c_str());
        return false;
    };
    bool loaded = false;
    ValueMap root = files.getValueMapFromFile(fullPath, loaded);
    if (!loaded) {
        return false;
    }
    auto textureEntry = root.find("texture");
    if (textureEntry == root.end() || textureEntry->second.getType() != Value::Type::String ||
        textureEntry->second.asString().empty()) {
        return fail("\"texture\" is missing or not a file name");
    }
    auto framesEntry = root.find("frames");
    if (framesEntry == root.end() || framesEntry->second.getType() != Value::Type::Map) {
        return fail("\"frames\" is missing or not a dictionary");
    }
    const ValueMap& entries = framesEntry->second.asValueMap();
    if (entries.empty()) {
        return fail("\"frames\" is empty");
    }
    // Every entry is parsed before the texture is loaded, so one faulty frame rejects the atlas
    // without loading an image.
    std::vector<PendingFrame> pending;
    for (const auto& [name, entry] : entries) {
        PendingFrame frame;
        std::string fault;
        if (!parseFrame(name, entry, frame, fault)) {
            return fail(fault);
        }
        pending.push_back(std::move(frame));
    }

    // The texture usually sits beside its atlas; otherwise the search paths find it.
    const std::string textureName = textureEntry->second.asString();
    // Keeps the directory with its slash: "ui/a.plist" and "a.png" give "ui/a.png". Without a
    // slash, npos + 1 wraps to 0 and the texture name stands alone.
    std::string besideAtlas = fullPath.substr(0, fullPath.find_last_of('/') + 1) + textureName;
    const bool isBesideAtlas = files.isFileExist(besideAtlas);
    if (!isBesideAtlas && !files.isFileExist(textureName)) {
        // Checked quietly first, so that the one line names both the atlas and its texture.
        return fail("texture \"" + textureName + "\" not found");
    }
    Texture2D* texture = isBesideAtlas ? TextureCache::getInstance().addImage(besideAtlas)
                                       : TextureCache::getInstance().addImage(textureName);
    if (!texture) {
        return fail("texture \"" + textureName + "\" cannot be loaded");
    }
    for (const auto& frame : pending) {
        // Touching the edge is allowed: in a texture 128 wide, x 96 with width 32 ends at 128 and
        // passes, while x 97 fails.
        if (frame.rect.getMaxX() > texture->getPixelsWide() ||
            frame.rect.getMaxY() > texture->getPixelsHigh()) {
            return fail("frame \"" + frame.name + "\" lies outside the " +
                        std::to_string(texture->getPixelsWide()) + " x " +
                        std::to_string(texture->getPixelsHigh()) + " texture");
        }
    }

    std::vector<std::string>& names = m_atlases[plistName];
    // An incomplete atlas loaded again still has its old list here; without clearing, its names
    // would be listed twice.
    names.clear();
    for (const auto& frame : pending) {
        // A frame already stored under this name is replaced, whichever atlas or caller added it.
        m_frames[frame.name] =
            SpriteFrame::create(texture, frame.rect, false, frame.offset, frame.originalSize);
        names.push_back(frame.name);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    auto loaded = m_atlases.find(plistName);
    if (loaded == m_atlases.end()) {
        return;
    }
    for (const auto& name : loaded->second) {
        m_frames.erase(name);
    }
    // Erased after the loop, since the names being walked live in this entry.
    m_atlases.erase(loaded);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The atlas lists keep the name, which is how the next load of its file notices that a frame
    // is gone.
    m_frames.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the map's own reference. Erasing invalidates the iterator, so the loop
        // goes on from the one erase returns.
        it = it->second->getReferenceCount() == 1 ? m_frames.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_atlases.clear();
}

}  // namespace engine
