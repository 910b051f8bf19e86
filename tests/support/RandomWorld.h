// A world that changes the way a battle does, as a stream of world-sync deltas: the first sync
// adds every object, each later one moves the balls, eats and respawns pellets and ejects and
// eats weights. Optionally hostile: numbers that are not finite, broken views, old times.
#pragma once

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "Server/ServerMessages.h"

// Generates a reproducible stream of syncs: call first() once, then next() as often as needed.
// Both start from frame(), which advances the time and fills in the view and ranks; next() then
// applies random changes and records them in balls_, snacks_ and weights_, so that later moves and
// removals name objects that exist. Every random choice draws from random_, so the same seed and
// shape repeat the same stream with the same standard library.
class RandomWorld {
public:
    struct Shape {
        unsigned snacks = 200;
        unsigned viruses = 10;
        unsigned balls = 30;     // of other players
        unsigned selfBalls = 4;  // owned by selfId
        unsigned changes = 50;   // objects touched per sync
        float size = 6000;       // width and height of the world
        bool movesOnly = false;  // later syncs only move balls: every snapshot has the same ids
        // Each sync from next() gets one spoiled part; first() is left as it is.
        bool hostile = false;
    };
    static constexpr std::uint32_t selfId = 7;

    // The benchmarks' busy battle: 2,000 pellets, 100 viruses, 296 balls and 4 own balls, about
    // 50 changes per sync.
    static Shape busyBattle(bool movesOnly) {
        Shape shape;
        shape.snacks = 2000;
        shape.viruses = 100;
        shape.balls = 296;
        shape.selfBalls = 4;
        shape.changes = 50;
        shape.movesOnly = movesOnly;
        return shape;
    }

    RandomWorld(unsigned start, const Shape& shape) : random_(start), shape_(shape) {}

    game::s2c_map_sync first() {
        game::s2c_map_sync sync = frame();
        addObjects(sync, 3, shape_.snacks);
        addObjects(sync, 2, shape_.viruses);
        addObjects(sync, 1, shape_.balls);
        // Added last, so that balls_.back() is an own ball, which frame() centres the view on.
        for (unsigned i = 0; i < shape_.selfBalls; ++i) {
            sync.add.push_back(object(1, selfId));
            balls_.push_back(sync.add.back());
        }
        return sync;
    }

    game::s2c_map_sync next() {
        game::s2c_map_sync sync = frame();
        for (unsigned change = 0; change < shape_.changes; ++change) {
            // Of ten equally likely values, 0-5 move a ball, 6-7 respawn a pellet, 8 ejects a
            // weight and 9 eats one. A kind whose list is empty falls through to a later branch,
            // and may end up changing nothing.
            const unsigned kind = shape_.movesOnly ? 0 : pick(10);
            if (kind < 6 && !balls_.empty()) {
                moveBall(sync);
            } else if (kind < 8 && !snacks_.empty()) {
                respawnSnack(sync);
            } else if (kind == 8) {
                sync.add.push_back(object(4, 0));
                weights_.push_back(sync.add.back().id);
            } else if (!weights_.empty()) {
                sync.remove.push_back(takeAny(weights_));
            }
        }
        if (shape_.hostile) {
            spoil(sync);
        }
        return sync;
    }

private:
    game::s2c_map_sync frame() {
        // Each sync is 20 later than the one before; the first has the time 100020.
        time_ += 20;
        game::s2c_map_sync sync;
        sync.time = time_;
        // The two branches differ in value category, so this binds to a temporary copy, which
        // lives as long as the reference.
        const game::map_object& camera = balls_.empty() ? game::map_object{} : balls_.back();
        sync.sight_center_x = camera.x;
        sync.sight_center_y = camera.y;
        sync.sight_w = 1704;
        sync.sight_h = 1280;
        sync.map_scale = 1;
        sync.weight = balls_.empty() ? 0 : 120;
        for (std::uint32_t place = 1; place <= 10; ++place) {
            sync.rank.push_back(game::rank_item{place * 3, place, 1});
        }
        sync.self_rank = game::rank_item{selfId, 4, 1};
        sync.teammate.assign(pick(3), game::teammate_info{10, 20});
        return sync;
    }

    void addObjects(game::s2c_map_sync& sync, std::uint32_t type, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            // Other players get the ids 100 to 149, which never meet selfId.
            sync.add.push_back(object(type, type == 1 ? 100 + pick(50) : 0));
            if (type == 1) {
                balls_.push_back(sync.add.back());
            } else if (type == 3) {
                snacks_.push_back(sync.add.back().id);
            }
        }
    }

    game::map_object object(std::uint32_t type, std::uint32_t player) {
        std::uniform_real_distribution<float> where(0, shape_.size);
        // A braced list is evaluated from left to right, which fixes the order of the random
        // draws. Radii run from 5 to 104.
        return game::map_object{nextId_++,
                                player,
                                type,
                                pick(2) == 0 ? 0xFF0000FFu : 1 + pick(40),
                                where(random_),
                                where(random_),
                                5.0f + pick(100)};
    }

    // A ball takes a short step, now and then across the world's edge.
    void moveBall(game::s2c_map_sync& sync) {
        // A reference, so that the new position is kept and the next move starts from it. The
        // larger radius goes into the update only.
        game::map_object& ball = balls_[pick(static_cast<unsigned>(balls_.size()))];
        std::uniform_real_distribution<float> step(-15, 15);
        ball.x = wrap(ball.x + step(random_));
        ball.y = wrap(ball.y + step(random_));
        sync.update.push_back(
            game::map_object_update{ball.id, ball.x, ball.y, pick(4) == 0 ? ball.r + 1 : 0.0f});
    }

    // The new pellet gets a fresh id, and the number of pellets stays the same.
    void respawnSnack(game::s2c_map_sync& sync) {
        sync.remove.push_back(takeAny(snacks_));
        sync.add.push_back(object(3, 0));
        snacks_.push_back(sync.add.back().id);
    }

    // Changes the outgoing sync only, never balls_ or time_, so the next sync starts from sound
    // values again.
    void spoil(game::s2c_map_sync& sync) {
        const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), 0.0f, -1.0f};
        const float number = bad[pick(4)];
        switch (pick(6)) {
            case 0:
                sync.sight_w = number;
                break;
            case 1:
                sync.sight_center_y = number;
                break;
            case 2:
                // Five steps of 20 back, so this sync is older than the one before it.
                sync.time -= 100;
                break;
            case 3:
                // With no update to spoil, the sync goes out unchanged; the same holds for
                // additions below.
                if (!sync.update.empty()) sync.update.front().x = number;
                break;
            case 4:
                if (!sync.add.empty()) sync.add.front().r = number;
                break;
            default:
                // An update for an id that has not been handed out yet.
                sync.update.push_back(game::map_object_update{nextId_ + 99, 1, 1, 1});
        }
    }

    // Corrects by one world size at most, which is enough for steps of up to 15: in a world of
    // 6000, 6005 becomes 5 and -3 becomes 5997.
    float wrap(float coordinate) const {
        return coordinate < 0              ? coordinate + shape_.size
               : coordinate >= shape_.size ? coordinate - shape_.size
                                           : coordinate;
    }

    // Fills the gap with the last id instead of shifting the rest, so the order of `ids` is not
    // kept. The list must not be empty.
    std::uint32_t takeAny(std::vector<std::uint32_t>& ids) {
        const unsigned index = pick(static_cast<unsigned>(ids.size()));
        const std::uint32_t id = ids[index];
        ids[index] = ids.back();
        ids.pop_back();
        return id;
    }

    // Gives 0 to below - 1. `below` must be at least 1, since 0 would wrap around to the largest
    // unsigned value.
    unsigned pick(unsigned below) {
        return std::uniform_int_distribution<unsigned>(0, below - 1)(random_);
    }

    std::mt19937 random_;
    Shape shape_;
    std::uint32_t nextId_ = 1;
    std::uint64_t time_ = 100000;
    std::vector<game::map_object> balls_;
    std::vector<std::uint32_t> snacks_;
    std::vector<std::uint32_t> weights_;
};
