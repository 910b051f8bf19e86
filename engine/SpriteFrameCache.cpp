#include "engine/SpriteFrameCache.h"

#include "engine/SpriteFrame.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        return;
    }
    assignRetained(_frames[name], frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    const auto found = _frames.find(name);
    if (found != _frames.end()) {
        found->second->release();
        _frames.erase(found);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : _frames) {
        frame->release();
    }
    _frames.clear();
}

}  // namespace engine
