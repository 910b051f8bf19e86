// The tutorial: a plain node that shows its three steps one after the other and starts a real
// battle after the last. A step moves on in the first frame in which it reports finished.
#pragma once

#include "engine/Node.h"

class GuideLayer;
class IGuide;

class GuideScene : public engine::Node {
public:
    // Null when the initialisation fails.
    static GuideScene* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The next step, or the battle after the third.
    void onGuideFinished();

    IGuide* getCurrentGuide() const;
    int getCurrentGuideId() const { return _currentGuideId; }

protected:
    GuideScene() = default;

private:
    // Puts `step` in place of the step on show; false, and nothing changed, for a null one.
    bool showStep(GuideLayer* step);

    // The step on show, a child of the scene.
    GuideLayer* _currentGuide = nullptr;
    int _currentGuideId = 0;
};
