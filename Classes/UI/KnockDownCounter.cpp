/*
 * Draws a dialog of one or two rows, tells its caller which row a point falls in, and keeps itself
 * in step with the game status. The mode decides the box and both row rectangles in
 * updateLayout(); fill(), hit() and the children's positions all work from those rectangles. On
 * the stage, watchGameStatus() runs every frame, settles mode and visibility, then refreshes the
 * seconds and repaints. The touch methods only remember which finger pressed; acting on a row is
 * left to the caller.
 */
#include "UI/KnockDownCounter.h"

#include <cfloat>
#include <cstdio>
#include <new>
#include <string>

#include "Data/GameConfig.h"
#include "Data/GameStatus.h"
#include "Data/LocaleManager.h"
#include "UI/HudText.h"
#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "Util/truncate_nonnegative.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

// Scheduling and unscheduling must use this same key, since a lambda cannot be found again by
// comparison.
constexpr const char* kWatchKey = "KnockDownCounter::watchGameStatus";
// The back icon is 0.16 of the box's width across.
constexpr float kBackIconRatio = 0.08f;

// The centre of a rectangle's part at `across` of its width.
engine::Vec2 along(const engine::Rect& rect, float across) {
    // With a rectangle from x = 0 and 200 wide, 0.4 gives x = 80, at half the rectangle's height.
    return {rect.getMinX() + across * rect.size.width, rect.getMidY()};
}

// The rebirth dialog has two rows, the exit prompt one; `height` is the visible height.
engine::Size boxSizeFor(KnockDownCounter::Mode mode, float height) {
    const GameConfig& config = GameConfig::instance();
    return hud::scaled(mode == KnockDownCounter::REBIRTH ? config.knockDownSizeTwoRows
                                                         : config.knockDownSizeOneRow,
                       height);
}

}  // namespace

KnockDownCounter* KnockDownCounter::create(const GameStatus& status) {
    auto* dialog = new (std::nothrow) KnockDownCounter(status);
    return engine::finishCreate(dialog, dialog && dialog->init());
}

KnockDownCounter::KnockDownCounter(const GameStatus& status)
    : _backgroundColor(GameConfig::instance().hudBackgroundColor),
      _textColor(GameConfig::instance().hudTextColor),
      _gameStatus(status) {}

bool KnockDownCounter::init() {
    if (!DrawNode::init()) {
        return false;
    }
    // The box comes first because createTexts() takes the font size and icon scale from it;
    // updateLayout() comes last because it uses the labels and the icon without a null check.
    _boxSize = boxSizeFor(_dialogMode, hud::visibleHeight());
    if (!createTexts()) {
        return false;
    }
    updateLayout();
    return true;
}

bool KnockDownCounter::createTexts() {
    // Sized once, from the box at creation; the exit prompt keeps it.
    const float fontSize = 0.15f * _boxSize.height;
    _backLabel = hud::addLabel(this, lang("back_to_hall"), fontSize, _textColor, {});
    _rebirthLabel = hud::addLabel(this, "", fontSize, _textColor, {});
    _backIcon = engine::Sprite::create();
    if (!_backLabel || !_rebirthLabel || !_backIcon) {
        return false;
    }
    ISingleton<SkinManager>::instance().loadUISkin(SkinManager::IconBack2Hall, _backIcon);
    const float width = _backIcon->getContentSize().width;
    if (width >= FLT_EPSILON) {
        // Twice the ratio is the full width: a box 400 wide asks for an icon of 64, so a skin 128
        // wide is scaled by 0.5. A skin without width skips this, as the division would have no
        // usable result.
        _backIcon->setScale(2 * kBackIconRatio * _boxSize.width / width);
    }
    _backIcon->setAnchorPoint(hud::kMiddle);
    addChild(_backIcon);
    return true;
}

void KnockDownCounter::updateLayout() {
    const GameConfig& config = GameConfig::instance();
    const float height = hud::visibleHeight();
    _boxSize = boxSizeFor(_dialogMode, height);
    if (_dialogMode == REBIRTH) {
        const float w = _boxSize.width;
        const float gap = static_cast<float>(config.knockDownMarginRatio * height);
        // Three gaps surround two equal rows. A box 100 high with a gap of 10 gives rows of 35:
        // rebirth spans 10 to 45, back spans 55 to 90, and 10 stays free at the top.
        const float row = (_boxSize.height - 3 * gap) / 2;
        _backRect = engine::Rect(0, 2 * gap + row, w, row);
        _rebirthRect = engine::Rect(0, gap, w, row);
    } else {
        _backRect = engine::Rect(engine::Vec2::ZERO, _boxSize);
        // The empty rectangle makes fill() skip the second row, so a one-row dialog paints only
        // the back row.
        _rebirthRect = engine::Rect::ZERO;
    }
    _backLabel->setPosition(along(_backRect, 0.4f));
    _backIcon->setPosition(along(_backRect, 0.8f));
    _rebirthLabel->setPosition(_rebirthRect.getMidX(), _rebirthRect.getMidY());
}

void KnockDownCounter::fill() {
    // Without this, every frame's rectangles would pile up on those of the frames before.
    clear();
    for (const engine::Rect* rect : {&_backRect, &_rebirthRect}) {
        if (rect->size.width > 0 && rect->size.height > 0) {
            drawSolidRect(rect->origin, engine::Vec2(rect->getMaxX(), rect->getMaxY()),
                          _backgroundColor);
        }
    }
    // Sixteen bytes for the number: the cut is intended.
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, " (%d)",
                  truncate_nonnegative<int>(static_cast<float>(_remainSeconds)));
    _rebirthLabel->setString(lang("rebirth_after") + seconds);
}

int KnockDownCounter::hit(const engine::Vec2& point) const {
    if (!isVisible()) {
        return HIT_NOTHING;
    }
    // The rows are stored relative to the dialog's own origin, so `point` must be in the same
    // space as the dialog's position.
    const engine::Vec2 local = point - getPosition();
    if (_backRect.containsPoint(local)) {
        return HIT_BACK;
    }
    if (_rebirthRect.containsPoint(local)) {
        return HIT_REBIRTH;
    }
    return HIT_NOTHING;
}

bool KnockDownCounter::onPress(engine::Touch* touch) {
    if (!isVisible()) {
        return false;
    }
    // Any press on a visible dialog is accepted, whichever row it is in, and a second finger
    // replaces the first as the one whose release counts.
    _dialogPressTouch = touch;
    return true;
}

bool KnockDownCounter::onRelease(engine::Touch* touch) {
    if (!isVisible() || !touch || touch != _dialogPressTouch) {
        return false;
    }
    // Forgetting the finger makes a press count once: a repeated release of the same touch returns
    // false.
    _dialogPressTouch = nullptr;
    return true;
}

void KnockDownCounter::onPressOutside() {
    if (_dialogMode == EXIT_PROMPT) {
        setVisible(false);
    }
}

void KnockDownCounter::showExit() {
    // If the player is waiting for rebirth, the next watchGameStatus() turns this back into the
    // rebirth dialog.
    setMode(EXIT_PROMPT);
    setVisible(true);
}

void KnockDownCounter::setMode(Mode mode) {
    _dialogMode = mode;
    // Only the geometry follows the mode here; the painted rows change with the next fill().
    updateLayout();
}

void KnockDownCounter::setVisible(bool visible) {
    DrawNode::setVisible(visible);
    if (!visible) {
        _dialogPressTouch = nullptr;
    }
}

void KnockDownCounter::onEnter() {
    DrawNode::onEnter();
    schedule([this](float dt) { watchGameStatus(dt); }, kWatchKey);
}

void KnockDownCounter::onExit() {
    unschedule(kWatchKey);
    DrawNode::onExit();
}

void KnockDownCounter::watchGameStatus(float) {
    // At most one branch runs per call. A hidden dialog last used as the exit prompt therefore
    // appears in that mode first and becomes the rebirth dialog on the following call.
    const bool waiting = _gameStatus.waiting4rebirth();
    if (isVisible() && waiting && _dialogMode == EXIT_PROMPT) {
        setMode(REBIRTH);
    } else if (isVisible() && !waiting && _dialogMode == REBIRTH) {
        setVisible(false);
    } else if (!isVisible() && waiting) {
        setVisible(true);
    }
    if (!isVisible()) {
        return;
    }
    // While the dialog is visible, this replaces whatever setRemainSeconds() stored.
    _remainSeconds = _gameStatus.getRebirthCooldown();
    fill();
    // fill() writes the seconds in both modes, so the exit prompt has to hide the label.
    _rebirthLabel->setVisible(_dialogMode == REBIRTH);
}
