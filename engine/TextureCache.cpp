/*
 * Maps keys to textures that the cache holds a reference to. addImage looks for a cached entry
 * first, then loads the file and stores it under its full path, so a packaged name and its full
 * path reach the same texture. The remove methods release the reference as they drop the entry.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

std::string TextureCache::keyOf(const std::string& name) const {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(name);
    return fullPath.empty() ? name : fullPath;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* cached = getTextureForKey(name)) {
        return cached;
    }
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(name);
    Texture2D* texture = fullPath.empty() ? nullptr : Texture2D::createWithFile(fullPath);
    // A failure stores nothing, so the next call tries the file again.
    if (!texture) {
        log("TextureCache: cannot load image %s", name.c_str());
        return nullptr;
    }
    addTexture(texture, fullPath);
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) {
        return;
    }
    assignRetained(_textures[key], texture);
}

// The name as given comes first, so a texture added under a free-form key is found without a path
// lookup.
Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto found = _textures.find(name);
    if (found == _textures.end()) {
        found = _textures.find(keyOf(name));
    }
    return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto entry = _textures.begin(); entry != _textures.end(); ++entry) {
        if (entry->second == texture) {
            texture->release();
            _textures.erase(entry);
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : _textures) {
        texture->release();
    }
    _textures.clear();
}

}  // namespace engine
