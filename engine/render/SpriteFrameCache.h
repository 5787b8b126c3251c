#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

// Sprite frames by name. Atlas files are XML property lists:
//   { "texture": bare image file name,
//     "frames": { name: { "x", "y", "width", "height" (integers, texture pixels, origin
//                          top-left), optional "offsetX", "offsetY" (trim offset, y up),
//                          optional "sourceWidth", "sourceHeight" } } }
// A malformed atlas (or one whose texture is missing, or a frame outside the texture) is logged
// with its name and the fault, and adds nothing.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Retains the frame; replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr and a log line when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Returns whether the atlas was loaded (or already was).
    bool addSpriteFramesWithFile(const std::string& plistName);
    // Removes the frames that atlas added.
    void removeSpriteFramesFromFile(const std::string& plistName);
    void removeSpriteFrameByName(const std::string& name);
    // Drops frames that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    // Atlas name → the frame names it added.
    std::map<std::string, std::vector<std::string>> m_atlases;
};

}  // namespace engine
