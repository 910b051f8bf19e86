// The base of the tutorial's two scripted demonstrations: once the player has set it going, a
// ball rolls to the left at a fixed speed, eats what lies on its way and stops beyond an end
// line; the next touch anywhere then ends the step. The comment sits in a speech bubble.
#pragma once

#include "UI/GuideLayer.h"

class GaintBallNode;

namespace engine {
class Node;
}

class GuideDemonstration : public GuideLayer {
public:
    // Radii of the balls at the start, in points.
    static constexpr double kBallRadius = 60;
    static constexpr double kTargetRadius = 36;
    // Player skins of the ball that rolls and of the target.
    static constexpr unsigned kBallSkin = 13;
    static constexpr unsigned kTargetSkin = 2;
    // The picture behind both demonstrations.
    static constexpr const char* kPicture = "res/guide/guide.png";

    // The side of the bubble its tail points out of.
    enum class Tail { LEFT, RIGHT };

    void onEnter() override;
    void onExit() override;
    // The demonstration: rolls the moving ball and lets it eat.
    void update(float dt) override;

    // The outline of a bubble of size `size` centred at `centre`: a rectangle and a tail,
    // filled, then seven lines around both.
    static void drawBubble(engine::DrawNode* bubble, const engine::Vec2& centre,
                           const engine::Size& size, Tail tail);

    bool isMoving() const { return _moving; }
    bool hasReached() const { return _reached; }
    GaintBallNode* getTargetBall() const { return _targetBall; }
    engine::DrawNode* getBubble() const { return _guideBubble; }

protected:
    // `speed` in points per second; `endLine` a fraction of the width.
    GuideDemonstration(double speed, double endLine) : _speed(speed), _endLine(endLine) {}

    // The ball that rolls.
    virtual GaintBallNode* movingBall() const = 0;
    // What the moving ball eats on its way, before the target; `at` is its centre.
    virtual void eatOnTheWay(const engine::Vec2&) {}

    // A big ball of player skin `skin` at `position` (fractions of the size), added to the
    // layer; its skin is sized to `radius` unless `sized` is false.
    GaintBallNode* createBall(unsigned skin, double radius, const engine::Vec2& position,
                              bool sized = true);
    // Sizes a ball's skin to `radius` and shows it centred on the ball; a skin without a width
    // is left as it is.
    static void showSkin(GaintBallNode* ball, double radius);
    // The bubble, then the comment of `key` in it, centred at `centre` (fractions of the size).
    void createComment(const char* key, const engine::Vec2& centre, Tail tail);
    // The moving ball at `at` swallows `food`, which lies at its fixed place `place`, when that
    // place is inside it: the food is hidden, the ball grows by the food's area and its skin
    // follows.
    void swallow(engine::Node* food, const engine::Vec2& place, double foodRadius,
                 const engine::Vec2& at);
    // The first touch after the end line ends the step; it is never claimed.
    bool finishOnTouchAfterTheEnd();
    engine::Vec2 pointAt(const engine::Vec2& fraction) const;

    engine::DrawNode* _guideBubble = nullptr;
    GaintBallNode* _targetBall = nullptr;
    bool _moving = false;
    bool _reached = false;
    // The moving ball's radius.
    double _radius = kBallRadius;

private:
    const double _speed;
    const double _endLine;
};
