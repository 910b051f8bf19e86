/*
 * Holds a sprite frame with its cap insets and keeps the node's content size in line with them.
 * Every way of creating one ends in initWithSpriteFrame, which sets the frame through
 * setSpriteFrame. The content size follows the frame until a preferred size is set.
 */
#include "engine/Scale9Sprite.h"

#include <new>

#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    return finishCreate(sprite, sprite && sprite->init());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    // With a null frame the new sprite goes to finishCreate as not initialised, which frees it and
    // returns null.
    return finishCreate(sprite, sprite && frame && sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Scale9Sprite: no sprite frame named %s", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite::~Scale9Sprite() { assignRetained(_spriteFrame, static_cast<SpriteFrame*>(nullptr)); }

// An empty sprite is valid: without a frame its original size is zero.
bool Scale9Sprite::init() { return initWithSpriteFrame(nullptr, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _capInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    assignRetained(_spriteFrame, frame);
    // A preferred size outlasts a change of frame.
    if (!_hasPreferredSize) {
        setContentSize(getOriginalSize());
    }
}

Rect Scale9Sprite::getEffectiveCapInsets() const {
    // Zero insets mean that none were given, so the middle third is used: a 90 by 60 frame gives x
    // 30, y 20, width 30, height 20.
    if (!_capInsets.equals(Rect::ZERO)) {
        return _capInsets;
    }
    const Size original = getOriginalSize();
    return Rect(original.width / 3.0f, original.height / 3.0f, original.width / 3.0f,
                original.height / 3.0f);
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    // Nothing here clears the flag again, so later frames no longer set the size.
    _hasPreferredSize = true;
    setContentSize(size);
}

Size Scale9Sprite::getOriginalSize() const {
    return _spriteFrame ? _spriteFrame->getOriginalSize() : Size::ZERO;
}

}  // namespace engine
