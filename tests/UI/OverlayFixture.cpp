/*
 * Gives each overlay test a running stage with the common atlas loaded. The shared AlertPop is
 * cleared before and after, as it outlives a test, and the frames are unloaded last.
 */
#include "UI/OverlayFixture.h"

#include "UI/AlertPop.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"

void OverlayFixture::SetUp() {
    ScreenSwitchFixture::SetUp();
    useTestView();
    AlertPop::instance().clear();
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common/Common_1.plist"));
    endFrame();
}

void OverlayFixture::TearDown() {
    AlertPop::instance().clear();
    ScreenSwitchFixture::TearDown();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

void OverlayFixture::step(float dt, int frames) { stepTestEngine(dt, frames); }
