// The tutorial's third step: press the split button and half of the ball shoots to the left
// and eats a smaller ball, while the other half stays.
#pragma once

#include "UI/GuideDemonstration.h"

class ButtonSplit;

class GuideSplit : public GuideDemonstration {
public:
    static GuideSplit* create();
    bool init() override;
    int getId() override { return 3; }

    GaintBallNode* getSplitBall() const { return _splitBall; }
    GaintBallNode* getMovingBall() const { return _movingBall; }
    ButtonSplit* getSplitButton() const { return _guideSplitButton; }

protected:
    GuideSplit();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    GaintBallNode* movingBall() const override { return _movingBall; }

    void createBalls();
    void createButton();

private:
    void split();

    ButtonSplit* _guideSplitButton = nullptr;
    // The half that stays, and the half that shoots off, hidden until the split.
    GaintBallNode* _splitBall = nullptr;
    GaintBallNode* _movingBall = nullptr;
};
