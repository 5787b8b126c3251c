/*
 * Keeps loaded textures in a map from string key to strong reference, so a picture asked for twice
 * is decoded and uploaded once. Both addImage forms look in the map first and store a texture only
 * after its upload succeeded, so entries are non-null and the other methods dereference them
 * unchecked. File textures sit under the resolved path, which is why lookup by a bare name
 * resolves it again. Pointers handed out are borrowed, and the removal methods just drop the map's
 * reference.
 */
#include "engine/render/TextureCache.h"

#include <cstdio>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/PicturePreloader.h"

namespace engine {

namespace {
constexpr const char* kTag = "TextureCache";
}

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& nameOrPath) {
    if (nameOrPath.empty()) {
        ENGINE_LOG_ERROR(kTag, "addImage: empty file name");
        return nullptr;
    }
    // The lookup and the decoder each log the one line that names the file and its fault.
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(nameOrPath);
    if (fullPath.empty()) {
        return nullptr;
    }
    // The lookup uses the resolved path, so two names that resolve to the same file share one
    // texture.
    if (auto it = m_textures.find(fullPath); it != m_textures.end()) {
        return it->second.get();
    }
    RefPtr<Texture2D> texture = makeRef<Texture2D>();
    // Decoded ahead of time on the preloader's worker (the first screen's pictures, while the
    // host made its GL context), else here.
    const std::optional<PicturePreloader::Picture> decoded =
        PicturePreloader::getInstance().take(fullPath);
    // Either branch yields true on failure. The decoded picture is a local that outlives the
    // upload, so its pixel pointer stays valid throughout. A failed texture is released here
    // without being cached, and a later call tries again.
    if (decoded ? !texture->initWithDecodedFile(fullPath, decoded->pixels.data(), decoded->width,
                                                decoded->height, decoded->visibleRect)
                : !texture->initWithFile(fullPath)) {
        return nullptr;
    }
    m_textures[fullPath] = texture;
    return texture.get();
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // An empty key skips the lookup, so such a call uploads its image even if an entry exists, and
    // the assignment below replaces that entry.
    if (auto it = m_textures.find(key); !key.empty() && it != m_textures.end()) {
        return it->second.get();
    }
    if (!image || image->isEmpty()) {
        ENGINE_LOG_ERROR(kTag, "addImage: no image for key \"%s\"", key.c_str());
        return nullptr;
    }
    RefPtr<Texture2D> texture = makeRef<Texture2D>();
    if (!texture->initWithImage(image)) {
        return nullptr;
    }
    m_textures[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = m_textures.find(key); it != m_textures.end()) {
        return it->second.get();
    }
    // A bare name finds the texture that addImage cached under its full path; checking that the
    // file exists first keeps a plain miss from logging.
    FileUtils& files = FileUtils::getInstance();
    if (key.empty() || !files.isFileExist(key)) {
        return nullptr;
    }
    auto it = m_textures.find(files.fullPathForFilename(key));
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // Erasing invalidates the iterator, so the loop continues from the one erase returns. The
        // walk goes on after a match, dropping the texture from whichever keys hold it.
        it = it->second.get() == texture ? m_textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // Removal goes by pointer because the key may be a bare name while the entry sits under its
    // full path.
    if (Texture2D* texture = getTextureForKey(key)) {
        removeTexture(texture);
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // The one remaining reference is the map's own. A texture whose borrowed pointer is in use
        // but was never retained also counts as unused and goes.
        it = it->second->getReferenceCount() == 1 ? m_textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

void TextureCache::reloadAllTextures() {
    for (auto& [key, texture] : m_textures) {
        // Reloading works on the same Texture2D object, so pointers held elsewhere stay valid. One
        // that fails is logged and stays cached, and the rest are still tried.
        if (!texture->reload()) {
            ENGINE_LOG_ERROR(kTag, "texture \"%s\" failed to reload", key.c_str());
        }
    }
}

size_t TextureCache::getTotalBytes() const {
    size_t bytes = 0;
    for (const auto& entry : m_textures) {
        bytes += entry.second->getMemoryBytes();
    }
    return bytes;
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    size_t totalBytes = 0;
    char line[512];
    for (const auto& [key, texture] : m_textures) {
        std::snprintf(line, sizeof line, "\"%s\" id=%u %d x %d rc=%u\n", key.c_str(),
                      texture->getName(), texture->getPixelsWide(), texture->getPixelsHigh(),
                      texture->getReferenceCount());
        info += line;
        totalBytes += texture->getMemoryBytes();
    }
    // Bytes are summed first and divided once, rounding down: a lone 100 x 50 texture is 20000
    // bytes and shows as 19 KiB.
    std::snprintf(line, sizeof line, "%zu textures, %zu KiB\n", m_textures.size(),
                  totalBytes / 1024);
    info += line;
    return info;
}

}  // namespace engine
