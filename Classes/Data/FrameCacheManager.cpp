#include "Data/FrameCacheManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "Data/CoordinateConverter.h"
#include "Data/GameConfig.h"
#include "UI/ColorUtil.h"
#include "Util/truncate_nonnegative.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

using object_map = client::data_frame::object_map;

constexpr std::uint32_t kVirus = 2;
constexpr std::uint32_t kSnack = 3;
constexpr std::uint32_t kWeight = 4;

// Frames longer than this (a hitch, a return from the background) would distort the average.
constexpr double kLongestAveragedFrame = 0.1;
constexpr float kFastestPlayback = 5.0f;
// The clock runs at real time when it trails the newest snapshot by 1 / 0.15 frame times.
constexpr double kLagPerFrame = 0.15;
constexpr double kSpeedEasing = 0.3;
constexpr std::size_t kMinimizedKeep = 5;

// The five object maps, in the order an update looks for its id.
constexpr object_map client::data_frame::*kObjectMaps[] = {
    &client::data_frame::self_balls, &client::data_frame::other_balls, &client::data_frame::weights,
    &client::data_frame::viruses, &client::data_frame::snacks};

bool finite(float x, float y, float r) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(r);
}

bool positiveFinite(float value) { return value > 0.0f && std::isfinite(value); }

// The clock's step in whole milliseconds, rounded through float first; a step that is negative
// or NaN gives 0 and one beyond the range the largest count.
std::uint64_t advanceMilliseconds(float speed, float dt) {
    const double product = speed * (dt * 1000.0);
    const double inFloatRange = std::fmin(std::fmax(product, -FLT_MAX), FLT_MAX);
    return truncate_nonnegative<std::uint64_t>(static_cast<float>(inFloatRange));
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

}  // namespace

float FrameCacheManager::playbackSpeed = 1.0f;

FrameCacheManager::FrameCacheManager()
    : FrameCacheManager(engine::Director::getInstance()->getVisibleSize(),
                        ISingleton<CoordinateConverter>::instance()) {}

FrameCacheManager::FrameCacheManager(const engine::Size& visibleSize,
                                     const CoordinateConverter& geometry)
    : _geometry(geometry), _visibleSize(visibleSize) {}

// The snapshot is built outside the lock, from a base that no one changes once it is queued,
// so the main thread waits only for the two short steps under the lock.
void FrameCacheManager::onFrameData(const game::s2c_map_sync& sync, bool team) {
    Snapshot base;
    std::shared_ptr<client::data_frame> snapshot;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        takeLimitsOnce();
        takeTime(sync.time);
        base = newestSnapshot();
        snapshot = recycledSnapshot();
        generation = _generation;
    }
    const std::uint64_t received = engine::Clock::nowMilliseconds();
    build(*snapshot, sync, team, base.get(), received);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A reset came in between: the base belongs to the game it ended.
        if (generation != _generation) {
            build(*snapshot, sync, team, nullptr, received);
        }
        queue(std::move(snapshot));
        _retired.swap(_releasing);
    }
    // Outside the lock: neither thread waits while these snapshots are freed.
    _releasing.clear();
}

// Only the cache holds snapshots, and it changes their holders under the lock, so a retired
// snapshot whose count is 1 is seen by no one. It was made non-const, so it may be changed.
std::shared_ptr<client::data_frame> FrameCacheManager::recycledSnapshot() {
    for (Snapshot& retired : _retired) {
        if (retired.use_count() == 1) {
            auto snapshot = std::const_pointer_cast<client::data_frame>(std::move(retired));
            std::swap(retired, _retired.back());
            _retired.pop_back();
            return snapshot;
        }
    }
    return std::make_shared<client::data_frame>();
}

void FrameCacheManager::build(client::data_frame& snapshot, const game::s2c_map_sync& sync,
                              bool team, const client::data_frame* base,
                              std::uint64_t received) const {
    startFrom(snapshot, base, sync.rank.empty());
    takeView(snapshot, sync, base);
    snapshot.time = sync.time;
    snapshot.receive_time = received;
    snapshot.weight = sync.weight;
    snapshot.teammates = sync.teammate;
    takeChart(snapshot, sync, team);
    sortationBallData(snapshot, sync);
}

// Makes `snapshot` a new snapshot (every number 0) holding copies of the base's maps, or none
// without a base. Copies are assigned over the maps the snapshot already has, which reuses
// their nodes. A chart that the sync replaces is not copied.
void FrameCacheManager::startFrom(client::data_frame& snapshot, const client::data_frame* base,
                                  bool copyChart) {
    client::data_frame next;
    for (const auto map : kObjectMaps) {
        (next.*map).swap(snapshot.*map);
        if (base != nullptr) {
            next.*map = base->*map;
        } else {
            (next.*map).clear();
        }
    }
    next.ranks.swap(snapshot.ranks);
    if (base != nullptr && copyChart) {
        next.ranks = base->ranks;
    } else {
        next.ranks.clear();
    }
    next.teammates.swap(snapshot.teammates);
    if (base != nullptr) {
        next.self_rank = base->self_rank;
    }
    snapshot = std::move(next);
}

void FrameCacheManager::takeLimitsOnce() {
    if (_limitsTaken) {
        return;
    }
    const GameConfig& config = ISingleton<GameConfig>::instance();
    _frameQueueLimit = config.frameCacheLimit;
    _backgroundFrameQueueLimit = config.frameCacheLimitReduced;
    _limitsTaken = true;
}

FrameCacheManager::Snapshot FrameCacheManager::newestSnapshot() const {
    if (!_frameQueue.empty()) {
        return _frameQueue.back();
    }
    return _nextFrame ? _nextFrame : _prevFrame;
}

// A view that is empty or not finite would make every screen position infinite or NaN through
// the scales, so such a view keeps the newest snapshot's.
void FrameCacheManager::takeView(client::data_frame& snapshot, const game::s2c_map_sync& sync,
                                 const client::data_frame* base) const {
    snapshot.map_scale = sync.map_scale;
    const float scaleX = _visibleSize.width / sync.sight_w;
    const float scaleY = _visibleSize.height / sync.sight_h;
    const bool usable = std::isfinite(sync.sight_center_x) && std::isfinite(sync.sight_center_y) &&
                        positiveFinite(sync.sight_w) && positiveFinite(sync.sight_h) &&
                        std::isfinite(scaleX) && std::isfinite(scaleY);
    if (usable) {
        snapshot.sight_center_x = sync.sight_center_x;
        snapshot.sight_center_y = sync.sight_center_y;
        snapshot.sight_w = sync.sight_w;
        snapshot.sight_h = sync.sight_h;
        snapshot.scale_x = scaleX;
        snapshot.scale_y = scaleY;
        return;
    }
    if (base == nullptr) {
        return;
    }
    snapshot.sight_center_x = base->sight_center_x;
    snapshot.sight_center_y = base->sight_center_y;
    snapshot.sight_w = base->sight_w;
    snapshot.sight_h = base->sight_h;
    snapshot.scale_x = base->scale_x;
    snapshot.scale_y = base->scale_y;
}

// An out-of-order sync is reported and still queued with its own time.
void FrameCacheManager::takeTime(std::uint64_t time) {
    ENGINE_ASSERT(_lastFrameTime == 0 || time >= _lastFrameTime, "map sync time error !");
    _lastFrameTime = time;
}

void FrameCacheManager::takeChart(client::data_frame& snapshot, const game::s2c_map_sync& sync,
                                  bool team) {
    if (sync.self_rank.rank != 0) {
        snapshot.self_rank = sync.self_rank;
    }
    if (!sync.rank.empty()) {
        snapshot.ranks.clear();
        for (const game::rank_item& entry : sync.rank) {
            snapshot.ranks[entry.rank] = entry;
        }
    }
    if (!team) {
        return;
    }
    const auto members = static_cast<std::uint32_t>(sync.teammate.size() + 1);
    snapshot.self_rank.count = members;
    for (auto& place : snapshot.ranks) {
        if (place.second.id == snapshot.self_rank.id) {
            place.second.count = members;
        }
    }
}

void FrameCacheManager::sortationBallData(client::data_frame& frame,
                                          const game::s2c_map_sync& sync) const {
    sortationAddedBallData(frame, sync.add);
    sortationUpdatedBallData(frame, sync.update);
    for (const std::uint32_t id : sync.remove) {
        for (const auto map : kObjectMaps) {
            (frame.*map).erase(id);
        }
    }
}

void FrameCacheManager::sortationAddedBallData(client::data_frame& frame,
                                               const std::vector<game::map_object>& added) const {
    ColorUtil& colors = ISingleton<ColorUtil>::instance();
    for (const game::map_object& object : added) {
        if (!finite(object.x, object.y, object.r)) {
            continue;
        }
        if (object.type == kSnack) {
            frame.snacks[object.id] = object;
            continue;
        }
        if (object.type == kVirus) {
            frame.viruses[object.id] = object;
            continue;
        }
        game::map_object& stored = object.type == kWeight        ? frame.weights[object.id]
                                   : object.player_id == _selfId ? frame.self_balls[object.id]
                                                                 : frame.other_balls[object.id];
        stored = object;
        colors.correctColor(stored.color);
    }
}

void FrameCacheManager::sortationUpdatedBallData(
    client::data_frame& frame, const std::vector<game::map_object_update>& updates) const {
    for (const game::map_object_update& update : updates) {
        if (!finite(update.x, update.y, update.r)) {
            continue;
        }
        for (const auto map : kObjectMaps) {
            const auto found = (frame.*map).find(update.id);
            if (found == (frame.*map).end()) {
                continue;
            }
            found->second.x = update.x;
            found->second.y = update.y;
            if (update.r != 0) {
                found->second.r = update.r;
            }
            break;
        }
    }
}

void FrameCacheManager::retire(Snapshot& holder, Snapshot replacement) {
    _retired.push_back(std::exchange(holder, std::move(replacement)));
}

void FrameCacheManager::queue(Snapshot snapshot) {
    if (!_prevFrame) {
        _prevFrame = std::move(snapshot);
        return;
    }
    _frameQueue.push_back(std::move(snapshot));
    const std::int32_t limit = _inBackground ? _backgroundFrameQueueLimit : _frameQueueLimit;
    if (_frameQueue.size() > static_cast<std::size_t>(limit)) {
        retire(_prevFrame, _frameQueue.front());
        _nextFrame = _prevFrame;
        _frameQueue.pop_front();
    }
}

bool FrameCacheManager::getIntermediateFrame(float dt) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (dt < kLongestAveragedFrame) {
        _frameTimeAverage.addNew(dt);
    }
    _buffSize = static_cast<int>(_frameQueue.size());
    if (_frameQueue.empty() || !_prevFrame) {
        return false;
    }
    const std::uint64_t shown = _currentFrame.time != 0 ? _currentFrame.time : _prevFrame->time;
    if (!_frameQueue.back()) {
        engine::log("%s : %s", "getIntermediateFrame",
                    "internal error: _frameQueue.back() is null.");
        return false;
    }
    playbackSpeed = nextPlaybackSpeed(shown);
    const std::uint64_t target = saturatingSum(shown, advanceMilliseconds(playbackSpeed, dt));
    _nextFrame = _frameQueue.front();
    while (target >= _nextFrame->time) {
        retire(_prevFrame, _nextFrame);
        _frameQueue.pop_front();
        if (_frameQueue.empty()) {
            _nextFrame.reset();
            return false;
        }
        _nextFrame = _frameQueue.front();
    }
    interpolate(*_prevFrame, *_nextFrame, target);
    return true;
}

// Eases toward the rate that would keep the clock a steady margin behind the newest snapshot.
float FrameCacheManager::nextPlaybackSpeed(std::uint64_t shown) const {
    const std::uint64_t newest = _frameQueue.back()->time;
    const double lag = newest > shown ? static_cast<double>(newest - shown) : 0.0;
    const double average = _frameTimeAverage.getAverage();
    // Without a (positive) frame time the margin is unknown: run fast while behind.
    double ratio = lag > 0 ? kFastestPlayback : 0.0;
    if (average > 0) {
        ratio = std::fmin(kLagPerFrame * lag / (average * 1000.0), kFastestPlayback);
    }
    const double rounded = static_cast<float>(ratio);
    const double speed = playbackSpeed;
    return static_cast<float>(speed + (rounded - speed) * kSpeedEasing);
}

// The current frame becomes `from` moved toward `to`; pellets, chart, teammates, scales and
// weight stay `from`'s.
void FrameCacheManager::interpolate(const client::data_frame& from, const client::data_frame& to,
                                    std::uint64_t target) {
    const double t =
        target > from.time && to.time > from.time
            ? static_cast<double>(target - from.time) / static_cast<double>(to.time - from.time)
            : 0.0;
    // Copy assignment reuses the nodes of the maps the frame already has.
    _currentFrame = from;
    _currentFrame.sight_w = CoordinateConverter::linearScale(from.sight_w, to.sight_w, t);
    _currentFrame.sight_h = CoordinateConverter::linearScale(from.sight_h, to.sight_h, t);
    const engine::Vec2 fromCenter =
        _geometry.fixPhysical({from.sight_center_x, from.sight_center_y});
    const engine::Vec2 toCenter = _geometry.fixPhysical({to.sight_center_x, to.sight_center_y});
    _currentFrame.sight_center_x = CoordinateConverter::linearScale(fromCenter.x, toCenter.x, t);
    _currentFrame.sight_center_y = CoordinateConverter::linearScale(fromCenter.y, toCenter.y, t);
    _currentFrame.map_scale = CoordinateConverter::linearScale(from.map_scale, to.map_scale, t);
    getIntermediateFrame(_currentFrame.weights, to.weights, t);
    getIntermediateFrame(_currentFrame.viruses, to.viruses, t);
    getIntermediateFrame(_currentFrame.other_balls, to.other_balls, t);
    getIntermediateFrame(_currentFrame.self_balls, to.self_balls, t);
    _currentFrame.time = target;
}

void FrameCacheManager::getIntermediateFrame(object_map& current, const object_map& next,
                                             double t) const {
    // Both maps are in ascending id: one walk pairs them.
    auto here = current.begin();
    for (const auto& entry : next) {
        while (here != current.end() && here->first < entry.first) {
            ++here;
        }
        if (here == current.end() || here->first != entry.first) {
            current.emplace_hint(here, entry);
            continue;
        }
        getIntermediateFrame(here->second, entry.second, t);
        ++here;
    }
}

void FrameCacheManager::getIntermediateFrame(game::map_object& current,
                                             const game::map_object& next, double t) const {
    const engine::Vec2 from = _geometry.fixPhysical({current.x, current.y});
    const engine::Vec2 to = _geometry.fixPhysical({next.x, next.y});
    const engine::Vec2 at = CoordinateConverter::linearScaleVec2(from, to, t);
    current.x = at.x;
    current.y = at.y;
    current.r = CoordinateConverter::linearScale(current.r, next.r, t);
}

void FrameCacheManager::minimizeCache() {
    std::lock_guard<std::mutex> lock(_mutex);
    _frameTimeAverage.reset();
    if (_frameQueue.size() <= kMinimizedKeep) {
        return;
    }
    const auto kept = _frameQueue.end() - kMinimizedKeep;
    std::move(_frameQueue.begin(), kept, std::back_inserter(_retired));
    _frameQueue.erase(_frameQueue.begin(), kept);
    retire(_prevFrame, _frameQueue.front());
    _currentFrame = *_prevFrame;
    _frameQueue.pop_front();
    _nextFrame = _frameQueue.front();
}

void FrameCacheManager::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _worldSize = engine::Size::ZERO;
    _currentFrame.time = 0;
    _prevFrame.reset();
    _nextFrame.reset();
    _frameQueue.clear();
    _retired.clear();
    ++_generation;
    _buffSize = 0;
    _frameTimeAverage.reset();
}

std::uint64_t FrameCacheManager::getLastFrameTime() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lastFrameTime;
}

void FrameCacheManager::setWorldSize(const engine::Size& size) {
    std::lock_guard<std::mutex> lock(_mutex);
    _worldSize = size;
}

void FrameCacheManager::onAppEnterBackground() {
    std::lock_guard<std::mutex> lock(_mutex);
    _inBackground = true;
}

void FrameCacheManager::onAppEnterForeground() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _inBackground = false;
    }
    minimizeCache();
}
