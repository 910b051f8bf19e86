#include "UI/OverlayFixture.h"

#include "UI/AlertPop.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

void OverlayFixture::SetUp() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::GLView* view = engine::GLView::create("test");
    view->setDesignResolutionSize(852.0f, 640.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setOpenGLView(view);
    GameManager& screens = GameManager::instance();
    screens.getSlot(SceneSlot::MAIN)->removeAllChildren();
    overlay()->removeAllChildren();
    director->runWithScene(screens.getRootScene());
    AlertPop::instance().clear();
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common/Common_1.plist"));
    engine::ReleasePool::getInstance().drain();
}

void OverlayFixture::TearDown() {
    AlertPop::instance().clear();
    engine::Director::getInstance()->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

void OverlayFixture::step(float dt, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        engine::Director::getInstance()->step(dt);
    }
}

bool OverlayFixture::inputEnabled() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}
