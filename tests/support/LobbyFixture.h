// A fresh engine with the sprite frames the lobby screens show: the player skins' atlas and the
// lobby's own.
#pragma once

#include <string>

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"

class LobbyFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("res/skin/default.plist"));
        ASSERT_TRUE(frames->addSpriteFramesWithFile("Common/Common_1.plist"));
    }

    static bool shows(const engine::Sprite* sprite, const std::string& frameName) {
        return sprite &&
               sprite->isFrameDisplayed(
                   engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
    }
};
