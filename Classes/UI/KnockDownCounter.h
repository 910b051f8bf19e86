// The battle's centred dialog with two faces: the exit prompt that the configuration button
// opens (one row: back to the hall) and the rebirth dialog that opens itself while the player
// waits to be reborn (back to the hall, and rebirth now with the seconds left). It watches the
// game state every frame while on the stage; its owner routes touches to it.
#pragma once

#include "engine/DrawNode.h"

class GameStatus;

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

class KnockDownCounter : public engine::DrawNode {
public:
    enum Mode { EXIT_PROMPT = 1, REBIRTH = 2 };
    // What hit() answers.
    enum HitCode { HIT_NOTHING = 0, HIT_BACK = 1, HIT_REBIRTH = 2 };

    // `status` must outlive the dialog.
    static KnockDownCounter* create(const GameStatus& status);

    // 0 while hidden; else, with the point taken relative to the widget's position, 1 in the
    // back row, 2 in the rebirth row, 0 elsewhere.
    int hit(const engine::Vec2& point) const;
    bool onPress(engine::Touch* touch);
    bool onRelease(engine::Touch* touch);
    engine::Touch* getPressTouch() const { return _dialogPressTouch; }
    // A touch elsewhere closes an exit prompt; the rebirth dialog stays.
    void onPressOutside();
    void showExit();
    void setMode(Mode mode);
    Mode getMode() const { return _dialogMode; }
    void setRemainSeconds(double seconds) { _remainSeconds = seconds; }
    void updateLayout();
    virtual void fill();

    // A hidden dialog holds no press: the finger that pressed it may end long after.
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;

    const engine::Size& getBoxSize() const { return _boxSize; }
    const engine::Rect& getBackRect() const { return _backRect; }
    const engine::Rect& getRebirthRect() const { return _rebirthRect; }
    engine::Label* getBackLabel() const { return _backLabel; }
    engine::Label* getRebirthLabel() const { return _rebirthLabel; }
    engine::Sprite* getBackIcon() const { return _backIcon; }

protected:
    explicit KnockDownCounter(const GameStatus& status);
    bool init() override;

private:
    bool createTexts();
    void watchGameStatus(float dt);

    engine::Size _boxSize;
    engine::Color4F _backgroundColor;
    engine::Color4F _textColor;
    engine::Sprite* _backIcon = nullptr;
    engine::Label* _backLabel = nullptr;
    engine::Label* _rebirthLabel = nullptr;
    double _remainSeconds = 5.0;
    engine::Rect _backRect;
    engine::Rect _rebirthRect;
    Mode _dialogMode = REBIRTH;
    engine::Touch* _dialogPressTouch = nullptr;
    const GameStatus& _gameStatus;
};
