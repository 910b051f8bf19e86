// Sprite frames by name, process-wide: screens and catalogues look frames up here. Frames are
// added one by one (code and tests) or, with the atlas loader, from a packaged atlas; the
// loader adds each frame of an atlas through addSpriteFrame.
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
