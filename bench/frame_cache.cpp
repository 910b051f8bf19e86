// The snapshot cache on a busy world (2,000 pellets, 100 viruses, 300 balls, about 50 changes
// per sync), each figure beside its floor from the same run: a sync against copying the base
// snapshot's maps once, a tick against copy-assigning one snapshot into a warm frame, and the
// main thread's wait for the lock while a 50 Hz writer runs against the wait with no writer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Data/CoordinateConverter.h"
#include "Data/FrameCacheManager.h"
#include "FloorComparison.h"
#include "percentile.h"
#include "support/FrameCacheInspector.h"
#include "support/RandomWorld.h"

namespace {

using Clock = std::chrono::steady_clock;
using floor_comparison::compareWithFloor;

const engine::Size kVisible{852, 640};

// A cache in a running game: the world's first sync, then a second of syncs that the clock
// plays, so that every map and the current frame have grown.
struct Game {
    explicit Game(bool movesOnly)
        : world(1, RandomWorld::busyBattle(movesOnly)), cache(kVisible, geometry) {
        cache.setSelfId(RandomWorld::selfId);
        cache.onAppEnterForeground();
        cache.onFrameData(world.first(), false);
        for (int sync = 0; sync < 50; ++sync) {
            cache.onFrameData(world.next(), false);
            cache.getIntermediateFrame(0.02f);
        }
    }

    RandomWorld world;
    CoordinateConverter geometry{kVisible};
    FrameCacheManager cache;
};

// What a sync must at least do: a new snapshot holding copies of the base's maps.
std::shared_ptr<client::data_frame> copyMaps(const client::data_frame& base) {
    auto snapshot = std::make_shared<client::data_frame>();
    snapshot->snacks = base.snacks;
    snapshot->viruses = base.viruses;
    snapshot->weights = base.weights;
    snapshot->other_balls = base.other_balls;
    snapshot->self_balls = base.self_balls;
    snapshot->ranks = base.ranks;
    return snapshot;
}

void OnFrameDataPerSync(benchmark::State& state) {
    Game game(false);
    game::s2c_map_sync sync;
    std::uint64_t added = 0;
    std::shared_ptr<client::data_frame> copied;
    const auto prepare = [&] {
        copied.reset();  // freed untimed: the floor is the copy alone
        sync = game.world.next();
        added += sync.add.size();
        game.cache.getIntermediateFrame(0.02f);  // the main thread plays what is queued
    };
    const auto floor = [&] {
        copied = copyMaps(*FrameCacheInspector::newest(game.cache));
        benchmark::DoNotOptimize(copied.get());
    };
    compareWithFloor(
        state, "sync", prepare, [&] { game.cache.onFrameData(sync, false); }, floor);
    state.counters["added/sync"] = static_cast<double>(added) / state.iterations();
}

// Syncs arrive at 50 Hz against ticks at 60 Hz: five syncs every six ticks, fed untimed.
void GetIntermediateFramePerTick(benchmark::State& state) {
    Game game(true);
    client::data_frame warm = *FrameCacheInspector::newest(game.cache);
    std::int64_t tick = 0;
    const auto prepare = [&] {
        if (tick++ % 6 != 0) {
            game.cache.onFrameData(game.world.next(), false);
        }
    };
    const auto floor = [&] {
        warm = *FrameCacheInspector::newest(game.cache);
        benchmark::DoNotOptimize(&warm);
    };
    compareWithFloor(
        state, "tick", prepare,
        [&] { benchmark::DoNotOptimize(game.cache.getIntermediateFrame(0.016f)); }, floor);
}

// Microseconds the main thread waits for a reader, sampled every millisecond for `seconds`,
// with or without the network thread's writer at 50 Hz; the main thread ticks every 16 ms.
std::vector<double> readerWaits(bool writer, double seconds) {
    Game game(false);
    std::atomic<bool> running{true};
    std::thread network([&] {
        Clock::time_point due = Clock::now();
        while (running && writer) {
            due += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(due);
            game.cache.onFrameData(game.world.next(), false);
        }
    });
    std::vector<double> waits;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    for (int sample = 0; Clock::now() < end; ++sample) {
        if (sample % 16 == 0) {
            game.cache.getIntermediateFrame(0.016f);
        }
        const Clock::time_point start = Clock::now();
        {
            const FrameCacheManager::Reader reader(game.cache);
            waits.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            benchmark::DoNotOptimize(reader.frame().snacks.size());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    running = false;
    network.join();
    return waits;
}

void ReaderWaitWhileWriterRuns(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<double> floor = readerWaits(false, 2.0);
        const std::vector<double> contended = readerWaits(true, 3.0);
        state.counters["samples"] = static_cast<double>(contended.size());
        state.counters["median_us"] = percentile(contended, 0.5);
        state.counters["p99_us"] = percentile(contended, 0.99);
        state.counters["max_us"] = percentile(contended, 1.0);
        state.counters["floor_median_us"] = percentile(floor, 0.5);
        state.counters["floor_p99_us"] = percentile(floor, 0.99);
    }
}

}  // namespace

BENCHMARK(OnFrameDataPerSync)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GetIntermediateFramePerTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ReaderWaitWhileWriterRuns)->Iterations(1)->Unit(benchmark::kMillisecond);
