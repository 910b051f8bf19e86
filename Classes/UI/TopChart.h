// The live top ten of the battle, top right: medals for the first three places, the places and
// names below, and one more row with the player's own place, in green, under the list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Server/GameRecords.h"
#include "engine/DrawNode.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class TopChart : public engine::DrawNode {
public:
    // Who the chart's ids name: whether the game is a team game (ids are then team ids) and a
    // player's shown name.
    struct Names {
        std::function<bool()> isTeamGame;
        std::function<std::string(std::uint32_t)> playerName;
    };

    static constexpr std::size_t kShownPlaces = 10;
    static constexpr std::size_t kRows = kShownPlaces + 1;
    static constexpr std::size_t kMedals = 3;

    static TopChart* create(Names names);

    void setSize(const engine::Size& size) { _boxSize = size; }
    void setData(const game::rank_item& self,
                 const std::map<std::uint32_t, game::rank_item>& chart);
    // Redraws the bands and the rows; the labels and medals are made by the first fill.
    virtual void fill();
    // "Name" of a player, "TeamN(count)" of a team in a team game.
    std::string getItemString(bool team, const game::rank_item& entry) const;

    // Null until the first fill.
    engine::Label* getRankLabel(std::size_t row) const { return _rankLabels.at(row - 1); }
    engine::Label* getNameLabel(std::size_t row) const { return _nameLabels.at(row - 1); }
    engine::Sprite* getMedal(std::size_t place) const { return _medalSprites.at(place - 1); }

protected:
    explicit TopChart(Names names);
    bool init() override;

private:
    float rowHeight() const;
    bool createList();
    void updateList();
    void showName(std::size_t row, bool team, const game::rank_item& entry,
                  const engine::Color4F& color);
    void showMedal(std::size_t place, float y);

    engine::Size _boxSize;
    std::map<std::uint32_t, game::rank_item> _chartEntries;
    game::rank_item _selfEntry;
    engine::Color4F _backgroundColor;
    engine::Color4F _textColor;
    engine::Color4F _selfColor;
    std::array<std::uint32_t, kMedals> _medalSkins{};
    std::vector<engine::Label*> _rankLabels;
    std::vector<engine::Label*> _nameLabels;
    std::vector<engine::Sprite*> _medalSprites;
    engine::Label* _titleLabel = nullptr;
    Names _names;
};
