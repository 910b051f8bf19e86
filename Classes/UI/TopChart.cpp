/*
 * Draws the battle's ranking as three solid bands with labels and medals on top. setData only
 * stores copies, and nothing changes on screen until fill redraws the bands and passes the stored
 * entries to updateList. The labels and medals are made once and then reused by row number,
 * counted from 1 and kept at index row - 1. Because they are placed from the box of that moment,
 * setSize belongs before the first fill.
 */
#include "UI/TopChart.h"

#include <cfloat>
#include <cstdio>
#include <new>
#include <utility>

#include "Data/GameConfig.h"
#include "Data/LocaleManager.h"
#include "Data/TeamDataManager.h"
#include "UI/HudText.h"
#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

// The rows share the box with the title: 11 rows, the title band and the gaps take 11.2 rows.
constexpr double kRowsPerBox = 11.2;
// The medals are drawn 0.9 of a row across.
constexpr float kMedalRatio = 0.36f;
constexpr float kMedalFactor = 2.5f;

// Pads to two characters, so 7 becomes " 7" and takes as many characters as "10".
std::string placeText(std::uint32_t place) {
    char text[16];
    std::snprintf(text, sizeof text, "%2u", place);
    return text;
}

}  // namespace

TopChart* TopChart::create(Names names) {
    auto* chart = new (std::nothrow) TopChart(std::move(names));
    return engine::finishCreate(chart, chart && chart->init());
}

// The colours are copied from the configuration here, so a later change there does not reach a
// chart that already exists.
TopChart::TopChart(Names names)
    : _backgroundColor(GameConfig::instance().hudBackgroundColor),
      _textColor(GameConfig::instance().hudTextColor),
      _selfColor(GameConfig::instance().topChartSelfColor),
      _medalSkins{SkinManager::IconRank1, SkinManager::IconRank2, SkinManager::IconRank3},
      _names(std::move(names)) {}

bool TopChart::init() {
    if (!DrawNode::init()) {
        return false;
    }
    _boxSize = hud::scaled(GameConfig::instance().topChartSize, hud::visibleHeight());
    return true;
}

void TopChart::setData(const game::rank_item& self,
                       const std::map<std::uint32_t, game::rank_item>& chart) {
    _selfEntry = self;
    if (&chart != &_chartEntries) {
        _chartEntries = chart;
    }
}

float TopChart::rowHeight() const { return static_cast<float>(_boxSize.height / kRowsPerBox); }

void TopChart::fill() {
    const float w = _boxSize.width;
    const float b = _boxSize.height;
    const float c = rowHeight();
    const float n = static_cast<float>(_chartEntries.size());
    // Y grows upwards from the bottom of the box. With a box 112 high and three entries, c is 10
    // and t is 12: the title band spans 101 to 112, the list 69 to 99 and the player's own row 58
    // to 68.
    const float t = 1.2f * c;
    const float y = b - (t + 1);
    const float ownTop = y - (n * c + 1);
    // The node keeps what was drawn before, so without this each fill would paint its bands over
    // the old ones.
    clear();
    drawSolidRect(engine::Vec2(0, b - t + 1), engine::Vec2(w, b), _backgroundColor);
    drawSolidRect(engine::Vec2(0, y - n * c), engine::Vec2(w, y), _backgroundColor);
    drawSolidRect(engine::Vec2(0, ownTop - c), engine::Vec2(w, ownTop), _backgroundColor);
    if (!_titleLabel && !createList()) {
        return;
    }
    updateList();
}

bool TopChart::createList() {
    const float w = _boxSize.width;
    const float b = _boxSize.height;
    const float c = rowHeight();
    const float fontSize = 0.6f * c;
    const float titleY = b - 0.6f * c;
    _titleLabel = hud::addLabel(this, lang("rating"), fontSize, _textColor, {w / 2, titleY},
                                hud::kMiddle, engine::TextHAlignment::CENTER);
    for (std::size_t row = 1; row <= kRows; ++row) {
        // This is the middle of the row's band. In a box 112 high the title sits at 106 and row 1
        // at 106 - 12 = 94, halfway between 89 and 99.
        const float rowY = titleY - (1.1f * c + 1) - static_cast<float>(row - 1) * c;
        _rankLabels.push_back(hud::addLabel(this, "", fontSize, _textColor, {0.15f * w, rowY},
                                            hud::kMiddle, engine::TextHAlignment::CENTER));
        if (row <= kMedals) {
            engine::Sprite* medal = engine::Sprite::create();
            if (medal) {
                medal->setAnchorPoint(hud::kMiddle);
                medal->setPosition(0.15f * w, rowY);
                addChild(medal);
            }
            // A medal that could not be made is stored as null too, which keeps place - 1 the
            // right index for the others. The check after the loop looks for such gaps.
            _medalSprites.push_back(medal);
        }
        _nameLabels.push_back(hud::addLabel(this, "", fontSize, _textColor, {0.32f * w, rowY},
                                            hud::kMiddleLeft, engine::TextHAlignment::LEFT));
    }
    for (std::size_t row = 0; row < kRows; ++row) {
        if (!_rankLabels[row] || !_nameLabels[row] || (row < kMedals && !_medalSprites[row])) {
            return false;
        }
    }
    return _titleLabel != nullptr;
}

void TopChart::updateList() {
    // Calling an empty std::function throws, so a chart without this callback counts as a game
    // without teams.
    const bool team = _names.isTeamGame && _names.isTeamGame();
    // Everything is hidden first because the new list may be shorter than the last one, and its
    // leftover rows would stay visible.
    for (engine::Label* label : _rankLabels) {
        label->setVisible(false);
    }
    for (engine::Label* label : _nameLabels) {
        label->setVisible(false);
    }
    for (engine::Sprite* medal : _medalSprites) {
        medal->setVisible(false);
    }
    const float c = rowHeight();
    float y = _boxSize.height - 20 - c;
    std::size_t row = 1;
    for (; row <= kShownPlaces; ++row) {
        // The map is keyed by place, starting at 1. The first missing place ends the list, even if
        // later ones exist.
        const auto found = _chartEntries.find(static_cast<std::uint32_t>(row));
        if (found == _chartEntries.end()) {
            break;
        }
        const game::rank_item& entry = found->second;
        if (row <= kMedals) {
            showMedal(row, y);
        } else {
            _rankLabels[row - 1]->setString(placeText(static_cast<std::uint32_t>(row)));
            _rankLabels[row - 1]->setVisible(true);
        }
        showName(row, team, entry, entry.id == _selfEntry.id ? _selfColor : _textColor);
        y -= c;
    }
    // The loop leaves row one past the last place shown. Three entries put the player's own row at
    // 4, ten put it at 11, the last label, and an empty chart puts it at 1. It shows a number even
    // in the medal rows.
    _rankLabels[row - 1]->setString(placeText(_selfEntry.rank));
    _rankLabels[row - 1]->setVisible(true);
    showName(row, team, _selfEntry, _selfColor);
}

void TopChart::showName(std::size_t row, bool team, const game::rank_item& entry,
                        const engine::Color4F& color) {
    engine::Label* name = _nameLabels[row - 1];
    name->setString(getItemString(team, entry));
    name->setTextColor(engine::Color4B(color));
    name->setVisible(true);
}

// A medal whose frame has no width is left unscaled, unplaced and hidden.
void TopChart::showMedal(std::size_t place, float y) {
    engine::Sprite* medal = _medalSprites[place - 1];
    ISingleton<SkinManager>::instance().loadUISkin(_medalSkins[place - 1], medal);
    const float width = medal->getContentSize().width;
    if (width < FLT_EPSILON) {
        return;
    }
    // With rows 10 high and a frame 30 wide the scale is 0.36 * 10 / 30 * 2.5 = 0.3, which makes
    // the medal 9 wide.
    medal->setScale(kMedalRatio * rowHeight() / width * kMedalFactor);
    medal->setAnchorPoint(hud::kMiddle);
    medal->setPosition(0.16f * _boxSize.width, y - 1);
    medal->setVisible(true);
}

std::string TopChart::getItemString(bool team, const game::rank_item& entry) const {
    if (!team) {
        return _names.playerName ? _names.playerName(entry.id) : std::string();
    }
    // 64 bytes: a longer text is cut.
    char text[64];
    // The count stands last, so an overlong team name pushes it out first.
    std::snprintf(text, sizeof text, "%s(%u)", TeamDataManager::getTeamName(entry.id).c_str(),
                  entry.count);
    return text;
}
