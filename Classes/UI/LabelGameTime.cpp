/*
 * Shows a number of seconds as a clock text, asking a callback for the current value at every
 * refresh. The label is made by the first fill() from the box size of that moment, so setSize()
 * has to come before it; a later size leaves the label as it is.
 */
#include "UI/LabelGameTime.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <utility>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "UI/HudText.h"

namespace {

constexpr float kRefreshSeconds = 1.0f;
constexpr const char* kRefreshKey = "LabelGameTime::onInterval";
constexpr int kShownCharacters = 9;

}  // namespace

LabelGameTime* LabelGameTime::create(LeftTime leftTime) {
    auto* label = new (std::nothrow) LabelGameTime(std::move(leftTime));
    return engine::finishCreate(label, label && label->init());
}

LabelGameTime::LabelGameTime(LeftTime leftTime)
    : _textColor(GameConfig::instance().hudTextColor), _leftTime(std::move(leftTime)) {}

bool LabelGameTime::init() {
    if (!DrawNode::init()) {
        return false;
    }
    schedule([this](float dt) { onInterval(dt); }, kRefreshSeconds, kRefreshKey);
    return true;
}

void LabelGameTime::onInterval(float) { fill(); }

void LabelGameTime::fill() {
    if (!_timeLabel) {
        const float w = _boxSize.width;
        const float h = _boxSize.height;
        _timeLabel = hud::addLabel(this, lang("-- : --"), 0.6f * h, _textColor, {w / 2, h / 2});
        if (!_timeLabel) {
            return;
        }
    }
    // An empty callback counts as no time left. 125 seconds read "2 : 05".
    const unsigned left = _leftTime ? _leftTime() : 0;
    char text[32];
    // Nine characters hold up to four digits of minutes; the clamp also turns a negative error
    // result into an empty text.
    const int length = std::snprintf(text, sizeof text, "%u : %02u", left / 60, left % 60);
    // The text fits ten bytes, terminator included: a longer one is cut to nine characters.
    _timeLabel->setString(std::string(text, std::clamp(length, 0, kShownCharacters)));
}
