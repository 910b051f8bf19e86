/*
 * Shows a weight in three labels over a filled band. The setters only store their values, and
 * nothing changes on screen until fill() runs. Call setSize() before the first fill(): the band
 * follows later sizes, but the labels keep the font size and places they were made with.
 */
#include "UI/LabelWeight.h"

#include <new>
#include <string>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "UI/ControlUtil.h"
#include "UI/HudText.h"

LabelWeight* LabelWeight::create() {
    auto* label = new (std::nothrow) LabelWeight();
    return engine::finishCreate(label, label && label->init());
}

LabelWeight::LabelWeight()
    : _backgroundColor(GameConfig::instance().hudBackgroundColor),
      _textColor(GameConfig::instance().hudTextColor) {}

void LabelWeight::fill() {
    const float w = _boxSize.width;
    const float h = _boxSize.height;
    clear();
    drawSolidRect(engine::Vec2::ZERO, engine::Vec2(w, h), _backgroundColor);
    if (!_titleLabel && !createTexts()) {
        return;
    }
    std::string unit;
    std::string number;
    // The conversion supplies number and unit together, so both labels are set each time and the
    // unit text given at creation is replaced.
    ControlUtil::getUnitFormat(_shownWeight, unit, number, true);
    _numberLabel->setString(number);
    _unitLabel->setString(unit);
}

bool LabelWeight::createTexts() {
    const float w = _boxSize.width;
    const float h = _boxSize.height;
    const float fontSize = 0.6f * h;
    // In a box 200 wide, the title sits at 32, the number at 100 and the unit at 168.
    _titleLabel =
        hud::addLabel(this, lang("total_weight"), fontSize, _textColor, {0.16f * w, h / 2});
    _numberLabel = hud::addLabel(this, "", fontSize, _textColor, {w / 2, h / 2}, hud::kMiddle,
                                 engine::TextHAlignment::CENTER);
    _unitLabel = hud::addLabel(this, lang("milli_gram"), fontSize, _textColor, {0.84f * w, h / 2});
    return _titleLabel && _numberLabel && _unitLabel;
}
