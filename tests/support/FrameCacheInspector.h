// Reads the snapshots inside a FrameCacheManager and checks the invariants of its queue and of
// every snapshot it holds.
#pragma once

#include <cmath>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Data/FrameCacheManager.h"

struct FrameCacheInspector {
    // Null when the cache has none.
    static const client::data_frame* prev(const FrameCacheManager& cache) {
        return cache._prevFrame.get();
    }
    static const client::data_frame* next(const FrameCacheManager& cache) {
        return cache._nextFrame.get();
    }
    // The snapshot the next sync builds on.
    static const client::data_frame* newest(const FrameCacheManager& cache) {
        return cache.newestSnapshot();
    }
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
        if (!cache._prevFrame && (!cache._frameQueue.empty() || cache._nextFrame)) {
            return "snapshots queued or next without a previous one";
        }
        if (cache._frameQueue.size() > 20) {
            return "more snapshots queued than the larger limit";
        }
        const bool nextIsKnown =
            !cache._nextFrame || cache._nextFrame == cache._prevFrame ||
            (!cache._frameQueue.empty() && cache._nextFrame == cache._frameQueue.front());
        if (!nextIsKnown) {
            return "next is neither the previous snapshot nor the queue's front";
        }
        std::string problem = verifySnapshot(cache._currentFrame, "current");
        for (const auto& snapshot : {cache._prevFrame, cache._nextFrame}) {
            if (problem.empty() && snapshot) {
                problem = verifySnapshot(*snapshot, "prev/next");
            }
        }
        for (const auto& snapshot : cache._frameQueue) {
            if (!snapshot) {
                return "an empty entry queued";
            }
            if (problem.empty()) {
                problem = verifySnapshot(*snapshot, "queued");
            }
        }
        return problem;
    }

private:
    static std::string verifySnapshot(const client::data_frame& frame, const char* which) {
        std::ostringstream problem;
        problem << which << " snapshot at " << frame.time << ": ";
        const bool viewFinite = std::isfinite(frame.sight_center_x) &&
                                std::isfinite(frame.sight_center_y) &&
                                std::isfinite(frame.sight_w) && std::isfinite(frame.sight_h) &&
                                std::isfinite(frame.scale_x) && std::isfinite(frame.scale_y);
        if (!viewFinite) {
            return problem.str() + "view or scales not finite";
        }
        struct Kind {
            const client::data_frame::object_map& map;
            const char* name;
            bool (*holds)(std::uint32_t type);
        };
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
            if (place.first != place.second.rank) {
                problem << "chart row of place " << place.second.rank << " under " << place.first;
                return problem.str();
            }
        }
        return "";
    }

    static bool isBall(std::uint32_t type) { return type != 2 && type != 3 && type != 4; }
};
