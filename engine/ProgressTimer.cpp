/*
 * Holds a sprite and the settings for showing part of it, taking the content size from the sprite
 * once, at initialisation.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <new>

#include "engine/Sprite.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new (std::nothrow) ProgressTimer();
    return finishCreate(timer, timer && timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) {
        return false;
    }
    assignRetained(_sprite, sprite);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite->getContentSize());
    return true;
}

// Storing null drops the reference taken in initWithSprite; after a failed initialisation the slot
// is still null and nothing is released.
ProgressTimer::~ProgressTimer() { assignRetained(_sprite, static_cast<Sprite*>(nullptr)); }

void ProgressTimer::setPercentage(float percentage) {
    // 150 is stored as 100, and -5 as 0.
    _percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    _sprite->setColor(color);
}

void ProgressTimer::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    _sprite->setOpacity(opacity);
}

}  // namespace engine
