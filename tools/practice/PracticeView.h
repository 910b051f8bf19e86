// What one client has been told of the practice world, and the world syncs that bring it up to
// date: an object in sight is added once, updated whenever it has moved or grown, and removed
// when it leaves sight or the world. The own balls are always in sight.
//
// The sight is centred on the own balls' centre of mass and grows with the own mass and with how
// far the own balls lie apart; it keeps the client's screen proportions. A dead player's sight
// stays where the last ball was.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Server/GameRecords.h"
#include "Server/ServerMessages.h"
#include "tools/practice/PracticeWorld.h"

class PracticeView {
public:
    // The chart's length, and the sight's height at the start mass.
    static constexpr std::size_t kChartLength = 10;
    static constexpr float kBaseSightHeight = 480;
    // Objects added by one sync, some 30 KB, so that a frame stays well inside the client's
    // frame buffer however much is in sight; the rest follow in the next syncs.
    static constexpr std::size_t kMaxAdds = 1000;

    // The client's screen in points; a missing dimension keeps the design proportions.
    void setScreen(std::uint32_t width, std::uint32_t height);

    // The change since the last sync.
    game::s2c_map_sync sync(const PracticeWorld& world, std::uint32_t player, std::uint64_t time);
    // Everything in sight, for a client whose world state may have been cleared: the objects in
    // sight are added again and whatever else it was told of is removed.
    game::s2c_map_sync restart(const PracticeWorld& world, std::uint32_t player,
                               std::uint64_t time);

    // The top chart: the first places of the standings, the dead left out.
    static std::vector<game::rank_item> chart(const PracticeWorld& world);
    static game::map_object record(const PracticeWorld::Object& object);

private:
    struct Told {
        float x;
        float y;
        float r;
    };

    game::s2c_map_sync build(const PracticeWorld& world, std::uint32_t player, std::uint64_t time,
                             bool restart);
    void aim(const PracticeWorld& world, std::uint32_t player, game::s2c_map_sync& sync);
    bool inSight(const PracticeWorld& world, const game::s2c_map_sync& sync,
                 const PracticeWorld::Object& object, std::uint32_t player) const;

    float _aspect = 852.0f / 640.0f;
    float _centreX = 0;
    float _centreY = 0;
    bool _aimed = false;
    std::map<std::uint32_t, Told> _told;
};
