#include "support/EngineFixture.h"

#include "engine/GLView.h"
#include "engine/ReleasePool.h"

void EngineFixture::freshDirector() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::GLView* view = engine::GLView::create("test");
    view->setDesignResolutionSize(852.0f, 640.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setOpenGLView(view);
}

void EngineFixture::SetUp() {
    freshDirector();
    scene_ = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene_);
    engine::ReleasePool::getInstance().drain();
}

void EngineFixture::TearDown() { engine::Director::getInstance()->reset(); }

void EngineFixture::step(float dt, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        engine::Director::getInstance()->step(dt);
    }
}
