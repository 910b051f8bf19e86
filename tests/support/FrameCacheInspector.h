// Reads the snapshots inside a FrameCacheManager and checks the invariants of its queue and of
// every snapshot it holds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Data/FrameCacheManager.h"

// Gives tests a direct view of the cache's snapshots and turns broken rules into readable text.
// verify() checks the links between previous, next and queue under the cache's lock, then passes
// the snapshots to verifySnapshot(); difference() compares two snapshots field by field. Both
// answer with an empty string for success and stop at one finding. The accessors that return raw
// pointers, and queuedTimes(), take no lock, so call them only while no other thread changes the
// cache. Those pointers own nothing and are good only as long as something still holds the
// snapshot.
struct FrameCacheInspector {
    // The current frame back to the empty one of a new cache: a reset keeps it (the last
    // picture stays), so a process-wide cache otherwise shows an earlier test's game.
    static void clearCurrentFrame(FrameCacheManager& cache) {
        std::lock_guard<std::mutex> lock(cache._mutex);
        cache._currentFrame = client::data_frame();
    }
    // Null when the cache has none.
    static const client::data_frame* prev(const FrameCacheManager& cache) {
        return cache._prevFrame.get();
    }
    static const client::data_frame* next(const FrameCacheManager& cache) {
        return cache._nextFrame.get();
    }
    // The snapshot the next sync builds on.
    static const client::data_frame* newest(const FrameCacheManager& cache) {
        return cache.newestSnapshot().get();
    }
    // Copies of the handles of the snapshots waiting to be reused or freed; while a test holds
    // them, the cache builds every snapshot afresh.
    static std::vector<std::shared_ptr<const client::data_frame>> retired(
        const FrameCacheManager& cache) {
        std::lock_guard<std::mutex> lock(cache._mutex);
        return cache._retired;
    }
    // Front to back, one time per entry. Each entry is dereferenced unchecked, so a null one is
    // undefined behaviour here, while verify() reports it.
    static std::vector<std::uint64_t> queuedTimes(const FrameCacheManager& cache) {
        std::vector<std::uint64_t> times;
        for (const auto& snapshot : cache._frameQueue) {
            times.push_back(snapshot->time);
        }
        return times;
    }

    // Empty when every invariant holds, else the first one broken. Takes the cache's lock.
    static std::string verify(const FrameCacheManager& cache) {
        std::lock_guard<std::mutex> lock(cache._mutex);
        // Without a previous snapshot the queue must be empty and next must be null; a cache with
        // nothing in it passes.
        if (!cache._prevFrame && (!cache._frameQueue.empty() || cache._nextFrame)) {
            return "snapshots queued or next without a previous one";
        }
        // The bound is inclusive: 20 queued snapshots pass, 21 fail.
        if (cache._frameQueue.size() > 20) {
            return "more snapshots queued than the larger limit";
        }
        // Compares handles, not contents: next must be null, the very object that is previous, or
        // the one at the queue's front. An equal copy, or the second entry in the queue, fails.
        const bool nextIsKnown =
            !cache._nextFrame || cache._nextFrame == cache._prevFrame ||
            (!cache._frameQueue.empty() && cache._nextFrame == cache._frameQueue.front());
        if (!nextIsKnown) {
            return "next is neither the previous snapshot nor the queue's front";
        }
        std::string problem = verifySnapshot(cache._currentFrame, "current");
        // Null handles are skipped here, as either may be missing. When both name the same
        // snapshot it is checked twice, with the same result.
        for (const auto& snapshot : {cache._prevFrame, cache._nextFrame}) {
            if (problem.empty() && snapshot) {
                problem = verifySnapshot(*snapshot, "prev/next");
            }
        }
        for (const auto& snapshot : cache._frameQueue) {
            // Tested before the contents and returned at once, so an empty entry is reported even
            // if an earlier snapshot already had a problem.
            if (!snapshot) {
                return "an empty entry queued";
            }
            if (problem.empty()) {
                problem = verifySnapshot(*snapshot, "queued");
            }
        }
        return problem;
    }

    // Empty when the two snapshots hold the same numbers, objects, chart and teammates, else
    // the first field that differs.
    static std::string difference(const client::data_frame& a, const client::data_frame& b) {
        // Compared exactly, without tolerance, so a NaN on both sides counts as a difference. The
        // order of this list decides which name is returned when several fields differ.
        const std::pair<const char*, bool> scalars[] = {
            {"sight_center_x", a.sight_center_x == b.sight_center_x},
            {"sight_center_y", a.sight_center_y == b.sight_center_y},
            {"sight_w", a.sight_w == b.sight_w},
            {"sight_h", a.sight_h == b.sight_h},
            {"scale_x", a.scale_x == b.scale_x},
            {"scale_y", a.scale_y == b.scale_y},
            {"map_scale", a.map_scale == b.map_scale},
            {"weight", a.weight == b.weight},
            {"time", a.time == b.time},
            {"receive_time", a.receive_time == b.receive_time},
            {"self_rank", sameRank(a.self_rank, b.self_rank)},
        };
        for (const auto& [name, same] : scalars) {
            if (!same) {
                return name;
            }
        }
        // Pointers to members let one loop pick the same map out of both snapshots.
        const std::pair<const char*, client::data_frame::object_map client::data_frame::*> maps[] =
            {{"snacks", &client::data_frame::snacks},
             {"viruses", &client::data_frame::viruses},
             {"weights", &client::data_frame::weights},
             {"other_balls", &client::data_frame::other_balls},
             {"self_balls", &client::data_frame::self_balls}};
        for (const auto& [name, map] : maps) {
            // The four-iterator form also fails on unequal sizes, so 3 entries against 2 differ
            // without reading past the end. Entries are paired in iteration order.
            if (!std::equal((a.*map).begin(), (a.*map).end(), (b.*map).begin(), (b.*map).end(),
                            [](const auto& x, const auto& y) {
                                return x.first == y.first && sameObject(x.second, y.second);
                            })) {
                return name;
            }
        }
        if (!std::equal(a.ranks.begin(), a.ranks.end(), b.ranks.begin(), b.ranks.end(),
                        [](const auto& x, const auto& y) {
                            return x.first == y.first && sameRank(x.second, y.second);
                        })) {
            return "ranks";
        }
        // Teammates are matched by position in the list and compared by x and y only, so the same
        // places in another order count as different.
        if (!std::equal(a.teammates.begin(), a.teammates.end(), b.teammates.begin(),
                        b.teammates.end(),
                        [](const auto& x, const auto& y) { return x.x == y.x && x.y == y.y; })) {
            return "teammates";
        }
        return "";
    }

private:
    static bool sameObject(const game::map_object& a, const game::map_object& b) {
        return a.id == b.id && a.player_id == b.player_id && a.type == b.type &&
               a.color == b.color && a.x == b.x && a.y == b.y && a.r == b.r;
    }
    static bool sameRank(const game::rank_item& a, const game::rank_item& b) {
        return a.id == b.id && a.rank == b.rank && a.count == b.count;
    }

    // Returns the first broken rule of one snapshot, prefixed with `which` and its time, or an
    // empty string.
    static std::string verifySnapshot(const client::data_frame& frame, const char* which) {
        std::ostringstream problem;
        // The prefix is written ahead for whichever check fails; the success path returns a fresh
        // empty string and drops it.
        problem << which << " snapshot at " << frame.time << ": ";
        const bool viewFinite = std::isfinite(frame.sight_center_x) &&
                                std::isfinite(frame.sight_center_y) &&
                                std::isfinite(frame.sight_w) && std::isfinite(frame.sight_h) &&
                                std::isfinite(frame.scale_x) && std::isfinite(frame.scale_y);
        if (!viewFinite) {
            return problem.str() + "view or scales not finite";
        }
        // Holds a reference to the frame's map, so a Kind must not outlive the frame.
        struct Kind {
            const client::data_frame::object_map& map;
            const char* name;
            bool (*holds)(std::uint32_t type);
        };
        // Ties each map to the object types it may hold: a type 3 object belongs in snacks, so
        // finding it in other_balls fails, since isBall(3) is false.
        const Kind kinds[] = {
            {frame.snacks, "snacks", [](std::uint32_t type) { return type == 3; }},
            {frame.viruses, "viruses", [](std::uint32_t type) { return type == 2; }},
            {frame.weights, "weights", [](std::uint32_t type) { return type == 4; }},
            {frame.other_balls, "other_balls", isBall},
            {frame.self_balls, "self_balls", isBall},
        };
        for (const Kind& kind : kinds) {
            for (const auto& entry : kind.map) {
                const game::map_object& object = entry.second;
                // The key must repeat the object's id and the type must suit the map. Object 7 of
                // type 3 stored in snacks under 8 ends the message with "snacks holds object 7 of
                // type 3 under 8".
                if (entry.first != object.id || !kind.holds(object.type)) {
                    problem << kind.name << " holds object " << object.id << " of type "
                            << object.type << " under " << entry.first;
                    return problem.str();
                }
                if (!std::isfinite(object.x) || !std::isfinite(object.y) ||
                    !std::isfinite(object.r)) {
                    problem << kind.name << " object " << object.id << " not finite";
                    return problem.str();
                }
            }
        }
        for (const auto& place : frame.ranks) {
            // Chart rows are keyed by their place: a row with rank 2 under key 3 gives "chart row
            // of place 2 under 3".
            if (place.first != place.second.rank) {
                problem << "chart row of place " << place.second.rank << " under " << place.first;
                return problem.str();
            }
        }
        return "";
    }

    // Whatever isn't 2, 3 or 4 counts as a ball, so types such as 0, 1 or 5 pass in either ball
    // map.
    static bool isBall(std::uint32_t type) { return type != 2 && type != 3 && type != 4; }
};
