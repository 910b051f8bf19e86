// The tutorial's second step: drag the stick to the left and the player's ball rolls left,
// eating three pellets and a smaller ball.
#pragma once

#include <vector>

#include "UI/GuideDemonstration.h"
#include "Util/CCSafeObject.h"
#include "engine/Sprite.h"

class GuideMove : public GuideDemonstration {
public:
    static constexpr double kSnackRadius = 16;

    static GuideMove* create();
    bool init() override;
    int getId() override { return 2; }

    GaintBallNode* getPlayerBall() const { return _playerBall; }
    const std::vector<CCSafeObject<engine::Sprite>>& getSnacks() const { return _snacks; }
    engine::DrawNode* getStickBase() const { return _guideStickBase; }
    engine::Sprite* getStickHandle() const { return _guideStickHandle; }
    engine::Vec2 getStickHome() const;

protected:
    GuideMove();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    GaintBallNode* movingBall() const override { return _playerBall; }
    void eatOnTheWay(const engine::Vec2& at) override;

    void createSnacks();
    void createBalls();
    void createGameStick();

private:
    double stickRadius() const;

    engine::DrawNode* _guideStickBase = nullptr;
    engine::Sprite* _guideStickHandle = nullptr;
    GaintBallNode* _playerBall = nullptr;
    // In the order of the pellet table.
    std::vector<CCSafeObject<engine::Sprite>> _snacks;
};
