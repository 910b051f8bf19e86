#include "GameApplication.h"

#include "Data/DataManager.h"
#include "GameManager.h"
#include "LogPoint.h"
#include "ObjectCountStat.h"
#include "Platform/HyphenateManager.h"
#include "Platform/SoundManager.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scene.h"

namespace {

// The lobby's fixed sizes are design units of this resolution; the whole height always shows.
constexpr float kDesignWidth = 852;
constexpr float kDesignHeight = 640;
constexpr double kFrameInterval = 1.0 / 60;

}  // namespace

void GameApplication::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::GLView::create("My Game"));
    }
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                       engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setDisplayStats(true);
    director->setStatisticsFormatter(&statisticsLines);
    director->setAnimationInterval(kFrameInterval);
    // Before the first node: every node counts from its constructor on.
    ISingleton<ObjectCountStat>::instance().init();
    // An engine node: made here, on the main thread, before a login answer asks for it.
    ISingleton<HyphenateManager>::instance();
    LogPoint::postAtEveryLogin(ISingleton<DataManager>::instance()._accountDataManager);
    GameManager& screens = ISingleton<GameManager>::instance();
    director->runWithScene(screens.getRootScene());
    screens.onInitial();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    ISingleton<SoundManager>::instance().onAppEnterBackground();
    ISingleton<DataManager>::instance().onAppEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    ISingleton<SoundManager>::instance().onAppEnterForeground();
    ISingleton<DataManager>::instance().onAppEnterForeground();
}
