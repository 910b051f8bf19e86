/*
 * Creates sprite frames that each hold a counted reference to their texture. The shorter factories
 * fill in defaults and end in the full createWithTexture; initWithTexture retains the texture and
 * the destructor releases it, so the texture lives at least as long as the frame.
 */
#include "engine/SpriteFrame.h"

#include <new>

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    // A failed load passes null along, which initWithTexture refuses.
    return createWithTexture(TextureCache::getInstance()->addImage(fileName), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new (std::nothrow) SpriteFrame();
    return finishCreate(
        frame, frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize));
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                  const Vec2& offset, const Size& originalSize) {
    if (!texture) {
        return false;
    }
    texture->retain();
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    // Still null when initWithTexture refused its texture, so there is nothing to release.
    if (_texture) {
        _texture->release();
    }
}

}  // namespace engine
