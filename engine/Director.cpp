/*
 * Switches scenes and advances the engine one frame at a time. The director holds one reference on
 * the running scene, taken when it starts and given back when another replaces it or on reset. A
 * step runs the scheduler before the actions, so actions work on what this frame's tasks changed,
 * and drains the release pool last, so objects autoreleased during the frame outlive its
 * callbacks.
 */
#include "engine/Director.h"

#include <cstdio>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

std::vector<std::string> defaultStatisticsLines(const Director::FrameStatistics& figures) {
    char drawLine[64];
    std::snprintf(drawLine, sizeof drawLine, "GL %lu / %lu", figures.drawCalls,
                  figures.drawnVertices);
    char timeLine[64];
    std::snprintf(timeLine, sizeof timeLine, "%.1f / %.3f", figures.framesPerSecond,
                  figures.secondsPerFrame);
    return {drawLine, timeLine};
}

}  // namespace

Director* Director::getInstance() {
    static Director* director = new Director();
    return director;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {}

void Director::setOpenGLView(GLView* view) { assignRetained(_view, view); }

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size::ZERO; }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

void Director::setDisplayStats(bool display) {
    _displayStats = display;
    if (!display) {
        _statisticsLines.clear();
    }
}

void Director::setStatisticsFormatter(StatisticsFormatter formatter) {
    _statisticsFormatter = std::move(formatter);
}

void Director::runWithScene(Scene* scene) {
    // Passing the scene that already runs does not restart it.
    if (!scene || scene == _runningScene) {
        return;
    }
    scene->retain();
    Scene* previous = _runningScene;
    // Switched before the old scene exits, so its exit handlers already get the new scene from
    // getRunningScene.
    _runningScene = scene;
    if (previous) {
        if (previous->isRunning()) {
            previous->onExit();
        }
        previous->cleanup();
        // Not released at once: the call may come from a handler of this very scene, which must
        // survive until the pool drains.
        previous->autorelease();
    }
    scene->onEnter();
}

void Director::mainLoop() {
    if (_animating) {
        step(static_cast<float>(_animationInterval));
    }
}

void Director::step(float dt) {
    _deltaTime = dt;
    ++_totalFrames;
    _scheduler->update(dt);
    _actionManager->update(dt);
    updateStatistics(dt);
    ReleasePool::getInstance().drain();
}

void Director::updateStatistics(float dt) {
    if (!_displayStats) {
        return;
    }
    FrameStatistics figures;
    figures.secondsPerFrame = dt;
    // A step of 0 reports 0 frames per second instead of dividing by zero; 0.25 gives 4.
    figures.framesPerSecond = dt > 0.0f ? 1.0f / dt : 0.0f;
    _statisticsLines =
        _statisticsFormatter ? _statisticsFormatter(figures) : defaultStatisticsLines(figures);
}

void Director::reset() {
    if (Scene* scene = _runningScene) {
        // Cleared first, so exit handlers find no running scene.
        _runningScene = nullptr;
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    // Emptied after the scene's exit and cleanup, so whatever those handlers scheduled or queued
    // goes too.
    _scheduler->unscheduleAll();
    _scheduler->discardQueuedFunctions();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    setOpenGLView(nullptr);
    ReleasePool::getInstance().drain();
    _animationInterval = 1.0 / 60.0;
    _animating = true;
    setDisplayStats(false);
    _statisticsFormatter = nullptr;
    _deltaTime = 0.0f;
    _totalFrames = 0;
    ParticleSystem::removeCachedDescriptions();
    forgetResourceFailures();
}

}  // namespace engine
