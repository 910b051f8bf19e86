/*
 * Builds sprites from files, textures or frames and swaps the picture they show. Each factory
 * allocates, runs one init function and leaves the outcome to finishCreate. The init functions and
 * the frame, texture and rectangle setters meet in showTexture, which changes texture, rectangle,
 * rotation flag and content size together. Setting a frame records it in _spriteFrame, while the
 * texture and rectangle setters clear it, so a recorded frame is not left behind by a picture set
 * in another way.
 */
#include "engine/Sprite.h"

#include <new>

#include "engine/Log.h"
#include "engine/ObjectHooks.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
}

}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->init());
}

Sprite* Sprite::create(const std::string& fileName) {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->initWithFile(fileName));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new (std::nothrow) Sprite();
    // A null texture fails here before init runs; going through initWithTexture directly, null is
    // allowed and makes an empty sprite.
    return finishCreate(sprite,
                        sprite && texture && sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* sprite = new (std::nothrow) Sprite();
    return finishCreate(sprite, sprite && sprite->initWithSpriteFrameName(frameName));
}

Sprite::Sprite() {
    // The hooks are optional, so each is tested before it is called.
    if (ObjectHooks::get().spriteCreated) {
        ObjectHooks::get().spriteCreated();
    }
}

Sprite::~Sprite() {
    assignRetained(_spriteFrame, static_cast<SpriteFrame*>(nullptr));
    assignRetained(_texture, static_cast<Texture2D*>(nullptr));
    if (ObjectHooks::get().spriteDestroyed) {
        ObjectHooks::get().spriteDestroyed();
    }
}

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture && initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    showTexture(texture, rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // The node is first set up as an empty sprite, because setSpriteFrame replaces only the
    // picture and does not initialise the node.
    if (!frame || !initWithTexture(nullptr, Rect::ZERO, false)) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named %s", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

void Sprite::showTexture(Texture2D* texture, const Rect& rect, bool rotated, const Size& size) {
    assignRetained(_texture, texture);
    _textureRect = rect;
    _rectRotated = rotated;
    setContentSize(size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    showTexture(frame->getTexture(), frame->getRect(), frame->isRotated(),
                frame->getOriginalSize());
    assignRetained(_spriteFrame, frame);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    // An unknown name comes back from the cache as null, which the other overload ignores, so the
    // old picture stays.
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

void Sprite::setTexture(Texture2D* texture) {
    // Must be worked out while _texture is still the old one. A sprite showing a 32 by 32
    // rectangle keeps that rectangle in the new texture; a sprite without a texture takes all of
    // it.
    const Rect rect = _texture ? _textureRect : wholeTexture(texture);
    assignRetained(_spriteFrame, static_cast<SpriteFrame*>(nullptr));
    // The size argument also reads the old _texture, since arguments are evaluated before
    // showTexture replaces it.
    showTexture(texture, rect, _rectRotated, _texture ? getContentSize() : rect.size);
}

void Sprite::setTexture(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    // A failed load leaves the sprite as it was. After a successful one the rectangle and rotation
    // start afresh, unlike in the pointer overload, which keeps both.
    if (texture) {
        assignRetained(_spriteFrame, static_cast<SpriteFrame*>(nullptr));
        showTexture(texture, wholeTexture(texture), false, texture->getContentSize());
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    assignRetained(_spriteFrame, static_cast<SpriteFrame*>(nullptr));
    // Handing the current texture back in means only the rectangle, the rotation flag and the size
    // change.
    showTexture(_texture, rect, rotated, untrimmedSize);
}

}  // namespace engine
