/*
 * Builds and tears down the engine state that tests run on, all of it held by the one Director
 * instance. The free functions do the work, and EngineFixture merely calls them, so fixtures with
 * another base get the same start and end.
 */
#include "support/EngineFixture.h"

#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/ReleasePool.h"

void useTestView() {
    engine::GLView* view = engine::GLView::create("test");
    view->setDesignResolutionSize(852.0f, 640.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
    engine::Director::getInstance()->setOpenGLView(view);
}

void freshTestDirector() {
    // The reset comes first, so the view is set on a clean director.
    engine::Director::getInstance()->reset();
    useTestView();
}

engine::Scene* startTestEngine() {
    freshTestDirector();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::ReleasePool::getInstance().drain();
    return scene;
}

void stopTestEngine() { engine::Director::getInstance()->reset(); }

bool inputEnabled() { return engine::Director::getInstance()->getEventDispatcher()->isEnabled(); }

void EngineFixture::SetUp() { scene_ = startTestEngine(); }

void EngineFixture::TearDown() { stopTestEngine(); }

void stepTestEngine(float dt, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        // Each frame advances by the full dt: three frames of 0.5 make 1.5 in all.
        engine::Director::getInstance()->step(dt);
    }
}

void EngineFixture::step(float dt, int frames) { stepTestEngine(dt, frames); }
