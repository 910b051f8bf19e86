#include "UI/OverlayFixture.h"

#include "UI/AlertPop.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

void OverlayFixture::SetUp() {
    freshTestDirector();
    GameManager& screens = GameManager::instance();
    screens.getSlot(SceneSlot::MAIN)->removeAllChildren();
    overlay()->removeAllChildren();
    engine::Director::getInstance()->runWithScene(screens.getRootScene());
    AlertPop::instance().clear();
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common/Common_1.plist"));
    engine::ReleasePool::getInstance().drain();
}

void OverlayFixture::TearDown() {
    AlertPop::instance().clear();
    EngineFixture::TearDown();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

bool OverlayFixture::inputEnabled() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}
