// The director: the one running scene, the view and its design resolution, the frame interval,
// the statistics display, and the frame step that drives the scheduler, the actions and the
// release pool. Headless and deterministic: time moves only by step(dt).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;

class Director {
public:
    // What the statistics display shows each frame. Nothing is drawn, so the two draw counters
    // stay 0.
    struct FrameStatistics {
        unsigned long drawCalls = 0;
        unsigned long drawnVertices = 0;
        float framesPerSecond = 0.0f;
        float secondsPerFrame = 0.0f;
    };
    using StatisticsFormatter = std::function<std::vector<std::string>(const FrameStatistics&)>;

    // Never destroyed, so engine objects released at process exit still find it.
    static Director* getInstance();

    GLView* getOpenGLView() const { return _view; }
    void setOpenGLView(GLView* view);
    // The design size of the view (after its policy), or zero without a view.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }

    void setDisplayStats(bool display);
    bool isDisplayStats() const { return _displayStats; }
    // The hook that turns the figures into the display's lines; without one the display shows
    // "GL %lu / %lu" and "%.1f / %.3f".
    void setStatisticsFormatter(StatisticsFormatter formatter);
    // The lines shown after the last frame step; empty while the display is off.
    const std::vector<std::string>& getStatisticsLines() const { return _statisticsLines; }

    // Runs `scene` at once (its enter handlers run now); a scene that was running exits and is
    // released at the end of the frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene) { runWithScene(scene); }
    Scene* getRunningScene() const { return _runningScene; }

    // The frame loop: mainLoop() steps one frame interval while the animation runs.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    void mainLoop();

    // One frame: functions handed over from other threads, updates and scheduled tasks,
    // actions, the statistics, then the release pool drains.
    void step(float dt);
    float getDeltaTime() const { return _deltaTime; }
    unsigned getTotalFrames() const { return _totalFrames; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // Back to the state at start-up: no scene, view, schedule, action or listener, the pool
    // drained. Tests call it between cases.
    void reset();

private:
    Director();
    void updateStatistics(float dt);

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    GLView* _view = nullptr;
    Scene* _runningScene = nullptr;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _displayStats = false;
    StatisticsFormatter _statisticsFormatter;
    std::vector<std::string> _statisticsLines;
    float _deltaTime = 0.0f;
    unsigned _totalFrames = 0;
};

}  // namespace engine
