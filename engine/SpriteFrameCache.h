// Sprite frames by name, process-wide: screens and catalogues look frames up here. Frames are
// added one by one (code and tests) or from a packaged atlas (its format is in the engine's
// README).
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class SpriteFrame;

class SpriteFrameCache {
public:
    // Never destroyed, like the director.
    static SpriteFrameCache* getInstance();

    // Replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Adds every frame of an atlas, replacing frames of the same names. An entry that does not
    // describe a frame inside the atlas's picture is logged and skipped; false when any was,
    // or when the file or its picture cannot be read (then nothing is added).
    bool addSpriteFramesWithFile(const std::string& atlasFile);
    // Null when the cache has no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFrame*> _frames;
};

}  // namespace engine
