// The sight of one player and the deltas of its world syncs.
#include "tools/practice/PracticeView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/WrappedDelta.h"

namespace {

// Objects this much beyond the sight are sent too, so that they do not pop in at the edge.
constexpr float kSightMargin = 1.25f;
// Room around the own balls when they lie far apart.
constexpr float kSpreadRoom = 1.2f;

}  // namespace

// Only the proportions are kept: 800 by 600 gives 1.333. A zero in either dimension leaves the old
// value, so that aim never divides by 0.
void PracticeView::setScreen(std::uint32_t width, std::uint32_t height) {
    if (width > 0 && height > 0) {
        _aspect = static_cast<float>(width) / static_cast<float>(height);
    }
}

game::s2c_map_sync PracticeView::sync(const PracticeWorld& world, std::uint32_t player,
                                      std::uint64_t time) {
    return build(world, player, time, false);
}

game::s2c_map_sync PracticeView::restart(const PracticeWorld& world, std::uint32_t player,
                                         std::uint64_t time) {
    return build(world, player, time, true);
}

std::vector<game::rank_item> PracticeView::chart(const PracticeWorld& world) {
    std::vector<game::rank_item> chart;
    const std::vector<std::uint32_t> standings = world.standings();
    // Living players have mass and so stand before the dead, which makes the places in the chart
    // run from 1 without gaps.
    for (std::size_t place = 0; place < standings.size() && chart.size() < kChartLength; ++place) {
        if (world.alive(standings[place])) {
            chart.push_back(
                game::rank_item{standings[place], static_cast<std::uint32_t>(place + 1), 0});
        }
    }
    return chart;
}

game::map_object PracticeView::record(const PracticeWorld::Object& object) {
    return game::map_object{object.id,      object.owner, static_cast<std::uint32_t>(object.kind),
                            object.color,   object.x,     object.y,
                            object.radius()};
}

// Compares what is in sight now with _told, the values last given out, and puts the differences in
// the sync. The new map replaces _told at the end, so a sync that is built but not sent leaves the
// client behind.
game::s2c_map_sync PracticeView::build(const PracticeWorld& world, std::uint32_t player,
                                       std::uint64_t time, bool restart) {
    game::s2c_map_sync sync;
    sync.time = time;
    sync.map_scale = 1;
    // aim comes first, since inSight reads the sight's centre and size from sync.
    aim(world, player, sync);

    std::map<std::uint32_t, Told> told;
    std::set<std::uint32_t> inView;
    for (const auto& entry : world.objects()) {
        const PracticeWorld::Object& object = entry.second;
        if (!inSight(world, sync, object, player)) {
            continue;
        }
        // Noted before the limit on adds can skip the object, so that one still in sight is not
        // listed as removed. A skipped object is not put in told, so the next sync treats it as
        // new: of 1500 new objects in sight, 1000 go now and 500 next time.
        inView.insert(object.id);
        const Told now{object.x, object.y, object.radius()};
        const auto before = _told.find(object.id);
        if (restart || before == _told.end()) {
            if (sync.add.size() == kMaxAdds) {
                continue;
            }
            sync.add.push_back(record(object));
        } else if (before->second.x != now.x || before->second.y != now.y ||
                   before->second.r != now.r) {
            sync.update.push_back(game::map_object_update{object.id, now.x, now.y, now.r});
        }
        told.emplace(object.id, now);
    }
    for (const auto& entry : _told) {
        if (inView.count(entry.first) == 0) {
            sync.remove.push_back(entry.first);
        }
    }
    _told = std::move(told);

    sync.rank = chart(world);
    const std::vector<std::uint32_t> standings = world.standings();
    const auto place = std::find(standings.begin(), standings.end(), player) - standings.begin();
    const bool alive = world.alive(player);
    // A dead player still has a place in the standings, but is given rank 0.
    sync.self_rank = game::rank_item{player, alive ? static_cast<std::uint32_t>(place + 1) : 0, 0};
    return sync;
}

void PracticeView::aim(const PracticeWorld& world, std::uint32_t player, game::s2c_map_sync& sync) {
    const PracticeWorld::Settings& settings = world.settings();
    const std::vector<const PracticeWorld::Object*> balls = world.ballsOf(player);
    float height = kBaseSightHeight;
    if (!balls.empty()) {
        const PracticeWorld::Point centre = *world.centreOf(player);
        _centreX = centre.x;
        _centreY = centre.y;
        _aimed = true;
        float spreadX = 0;
        float spreadY = 0;
        for (const PracticeWorld::Object* ball : balls) {
            const float r = ball->radius();
            spreadX = std::max(
                spreadX,
                std::fabs(wrappedDelta(_centreX, ball->x, settings.width)) + r);
            spreadY = std::max(
                spreadY,
                std::fabs(wrappedDelta(_centreY, ball->y, settings.height)) + r);
        }
        const float mass = world.massOf(player);
        const float growth = std::sqrt(mass / PracticeWorld::kStartMass);
        // The largest of three heights wins. Four times the start mass gives growth 2 and 480 *
        // 1.5 = 720; a ball's edge 300 above the centre asks for 2 * 1.2 * 300 = 720 as well. The
        // sideways spread is divided by the aspect, because the width is the height times the
        // aspect.
        height = std::max({kBaseSightHeight * (1 + std::max(0.0f, growth - 1) / 2),
                           2 * kSpreadRoom * spreadY, 2 * kSpreadRoom * spreadX / _aspect});
        sync.weight = mass;
    } else if (!_aimed) {
        // No ball has been seen yet, so there is no last centre to keep and the sight takes the
        // middle of the world.
        _centreX = settings.width / 2;
        _centreY = settings.height / 2;
    }
    sync.sight_center_x = _centreX;
    sync.sight_center_y = _centreY;
    sync.sight_h = height;
    sync.sight_w = height * _aspect;
}

bool PracticeView::inSight(const PracticeWorld& world, const game::s2c_map_sync& sync,
                           const PracticeWorld::Object& object, std::uint32_t player) const {
    if (object.kind == PracticeWorld::Kind::Ball && object.owner == player) {
        return true;
    }
    const PracticeWorld::Settings& settings = world.settings();
    const float r = object.radius();
    const float dx = wrappedDelta(sync.sight_center_x, object.x, settings.width);
    const float dy = wrappedDelta(sync.sight_center_y, object.y, settings.height);
    // A rectangle widened by the object's radius: at height 480 the half height is 240, with the
    // margin 300, so an object of radius 40 counts up to 340 above or below the centre.
    return std::fabs(dx) <= sync.sight_w / 2 * kSightMargin + r &&
           std::fabs(dy) <= sync.sight_h / 2 * kSightMargin + r;
}
