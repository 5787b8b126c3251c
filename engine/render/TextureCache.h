#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

// Textures by key: the full path for files, or the caller's key for images. The cache retains
// what it holds and returns borrowed pointers; retain a texture to keep it past a removal.
class TextureCache {
public:
    static TextureCache& getInstance();

    // Resolves the name through FileUtils and caches by full path. nullptr and a log line naming
    // the file when it is missing or cannot be decoded. Pixels the PicturePreloader decoded
    // from the file are taken from it (waiting while they are being decoded) instead.
    Texture2D* addImage(const std::string& nameOrPath);
    // Uploads the image under the key, or returns the texture already cached under it.
    Texture2D* addImage(Image* image, const std::string& key);
    // Looks up a key as given, then as a resolved full path. nullptr when absent.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that only the cache holds (reference count 1).
    void removeUnusedTextures();
    void removeAllTextures();
    // After a context loss: every cached texture is made again from its source.
    void reloadAllTextures();
    // One line per texture ("key" id=N W x H rc=N) and a total in KiB.
    std::string getCachedTextureInfo() const;
    size_t getTextureCount() const { return m_textures.size(); }
    // Bytes of GPU memory of every cached texture (Texture2D::getMemoryBytes).
    size_t getTotalBytes() const;

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> m_textures;
};

}  // namespace engine
