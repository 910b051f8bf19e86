// The world snapshots: every world-sync delta from the server becomes a full snapshot in a
// queue, and a playback clock that trails the newest snapshot by an adaptive margin writes, on
// each main-thread tick, the current frame between the two snapshots around it.
//
// Threads: the network thread builds and queues snapshots (onFrameData, setWorldSize,
// setSelfId, getLastFrameTime, and minimizeCache in a stopped game); the main thread ticks the
// clock and reads. One thread at a time calls onFrameData. One non-recursive mutex guards
// everything but the queue length that getBuffSize reads. A queued snapshot never changes, so
// onFrameData copies its base and applies the delta outside the lock, and a tick never frees
// one: what the clock passes is freed, or built in again, by the next sync.
//
// Readers. The current frame and the world size are reachable only through a Reader, which
// holds the mutex for as long as it lives, because the network thread rewrites the current
// frame when it trims the queue of a stopped game:
//
//     {
//         const FrameCacheManager::Reader reader(cache);
//         draw(reader.frame(), reader.worldSize());
//     }
//
// Inside a Reader's scope call only the Reader itself, getBuffSize and code that takes no lock
// of the cache: no other member of the cache (it takes the mutex again and the thread
// deadlocks). The player information's mutex may be
// taken inside; nothing takes the two in the other order. The references the Reader gives are
// valid only while it lives: copy what must outlast it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "Data/data_frame.h"
#include "Server/ServerMessages.h"
#include "Util/SampleAverage.h"
#include "engine/Types.h"

class CoordinateConverter;

class FrameCacheManager {
public:
    class Reader {
    public:
        explicit Reader(const FrameCacheManager& cache) : _cache(cache), _lock(cache._mutex) {}
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        // The interpolated frame the battle shows.
        const client::data_frame& frame() const { return _cache._currentFrame; }
        // Width and height of the world; (0, 0) until a game sets it.
        const engine::Size& worldSize() const { return _cache._worldSize; }

    private:
        const FrameCacheManager& _cache;
        std::lock_guard<std::mutex> _lock;
    };

    // The engine's visible size, read now, and the shared geometry.
    FrameCacheManager();
    FrameCacheManager(const engine::Size& visibleSize, const CoordinateConverter& geometry);
    FrameCacheManager(const FrameCacheManager&) = delete;
    FrameCacheManager& operator=(const FrameCacheManager&) = delete;

    // Network thread: applies one delta to a copy of the newest snapshot and queues the result.
    // `team`: the own player plays in a team, whose size then becomes its chart entries' count.
    void onFrameData(const game::s2c_map_sync& sync, bool team);
    // Main thread, once per tick of `dt` seconds: advances the clock; true when it rewrote the
    // current frame. A clock that passes the newest snapshot leaves the frame as it was.
    bool getIntermediateFrame(float dt);
    // Moves each object of `current` toward its namesake in `next` by `t`, across the wrap;
    // an object only `next` has is inserted as it is there.
    void getIntermediateFrame(client::data_frame::object_map& current,
                              const client::data_frame::object_map& next, double t) const;
    // Position and radius of `current` toward `next`; id, owner, type and colour stay.
    void getIntermediateFrame(game::map_object& current, const game::map_object& next,
                              double t) const;

    // The sync's objects applied to `frame`: added, then updated, then removed.
    void sortationBallData(client::data_frame& frame, const game::s2c_map_sync& sync) const;
    // Each object into the map of its type, replacing one of the same id there. One with a
    // position or radius that is not finite is not stored.
    void sortationAddedBallData(client::data_frame& frame,
                                const std::vector<game::map_object>& added) const;
    // New position, and radius unless 0, of the first map's object of each id; unknown ids and
    // updates with a number that is not finite change nothing.
    void sortationUpdatedBallData(client::data_frame& frame,
                                  const std::vector<game::map_object_update>& updates) const;

    // Keeps the newest four snapshots queued and shows the fifth newest at once.
    void minimizeCache();
    // Forgets the game's snapshots, the world size and the clock's position.
    void reset();

    std::uint64_t getLastFrameTime() const;
    // The queue length as the last tick saw it; needs no lock.
    int getBuffSize() const { return _buffSize; }
    void setWorldSize(const engine::Size& size);
    void setSelfId(std::uint32_t id) { _selfId = id; }
    // In the background fewer snapshots are kept; the return trims the queue.
    void onAppEnterBackground();
    void onAppEnterForeground();

    // The clock's rate against real time; one value for the process, kept across games.
    static float getPlaybackSpeed() { return playbackSpeed; }

private:
    friend struct FrameCacheInspector;
    using Snapshot = std::shared_ptr<const client::data_frame>;

    std::shared_ptr<client::data_frame> recycledSnapshot();
    // The sync, received at `received` (wall-clock ms), applied to a copy of `base` (to
    // nothing when it is null).
    void build(client::data_frame& snapshot, const game::s2c_map_sync& sync, bool team,
               const client::data_frame* base, std::uint64_t received) const;
    static void startFrom(client::data_frame& snapshot, const client::data_frame* base,
                          bool copyChart);
    void takeLimitsOnce();
    Snapshot newestSnapshot() const;
    void takeView(client::data_frame& snapshot, const game::s2c_map_sync& sync,
                  const client::data_frame* base) const;
    void takeTime(std::uint64_t time);
    static void takeChart(client::data_frame& snapshot, const game::s2c_map_sync& sync, bool team);
    // `holder` takes `replacement`; the snapshot it held waits in _retired.
    void retire(Snapshot& holder, Snapshot replacement);
    void queue(Snapshot snapshot);
    float nextPlaybackSpeed(std::uint64_t shown) const;
    void interpolate(const client::data_frame& from, const client::data_frame& to,
                     std::uint64_t target);

    static float playbackSpeed;

    const CoordinateConverter& _geometry;
    client::data_frame _currentFrame;
    Snapshot _prevFrame;
    Snapshot _nextFrame;
    std::deque<Snapshot> _frameQueue;  // oldest first
    // Snapshots let go by the clock or a trim. The next sync builds in one of them and frees the
    // others after unlocking, so the main thread never pays for freeing a world; at most a
    // queue's worth waits.
    std::vector<Snapshot> _retired;
    // onFrameData's own: what it took from _retired, freed outside the lock. Both vectors keep
    // their capacity, so retiring allocates nothing once they have grown.
    std::vector<Snapshot> _releasing;
    std::uint64_t _lastFrameTime = 0;
    // Counts resets, so that a sync built across one starts over.
    std::uint64_t _generation = 0;
    SampleAverage _frameTimeAverage{10};  // seconds per rendered frame
    std::atomic<int> _buffSize{0};
    // Set from construction to the first return to the foreground.
    bool _inBackground = true;
    engine::Size _visibleSize;
    engine::Size _worldSize;
    std::uint32_t _selfId = 0;  // network thread only
    mutable std::mutex _mutex;
    // Copied from the configuration at the first sync.
    bool _limitsTaken = false;
    std::int32_t _frameQueueLimit = 0;
    std::int32_t _backgroundFrameQueueLimit = 0;
};
