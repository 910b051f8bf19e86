// Textures by file, loaded once: the process-wide cache that sprites and particle systems
// take their textures from.
#pragma once

#include <map>
#include <string>

namespace engine {

class Texture2D;

class TextureCache {
public:
    // Never destroyed, like the director.
    static TextureCache* getInstance();

    // The texture of a packaged name or full path; null (and a log line) when it cannot be
    // loaded.
    Texture2D* addImage(const std::string& name);
    // Puts a texture under a key of the caller's choice (tests, generated pictures).
    void addTexture(Texture2D* texture, const std::string& key);
    // Null when the name was never loaded.
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();

private:
    TextureCache() = default;
    std::string keyOf(const std::string& name) const;

    std::map<std::string, Texture2D*> _textures;
};

}  // namespace engine
