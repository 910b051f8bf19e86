// The data hub's share of a busy battle (2,000 pellets, 100 viruses, 296 balls, 4 own balls):
// one main-thread tick against the snapshot cache's tick alone, and one world sync against the
// cache's sync alone, in time and allocations. Each floor is a bare cache fed the same syncs
// and timed in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Data/CoordinateConverter.h"
#include "Data/DataManager.h"
#include "Data/FrameCacheManager.h"
#include "FloorComparison.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/RandomWorld.h"

namespace {

using floor_comparison::compareWithFloor;

const engine::Size kVisible{852, 640};

// The hub reads the key-value store; it lives in a temporary folder, never the user's.
void keepWritableFilesTemporary() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "rondivel-bench-data-hub";
    engine::FileUtils::getInstance().setWritablePath(folder.string());
}

// A hub in battle with its own player alive and a bare cache beside it, both given the world's
// first sync and then a second of syncs that their clocks play.
struct Battle {
    explicit Battle(bool movesOnly) : world(1, RandomWorld::busyBattle(movesOnly)) {
        keepWritableFilesTemporary();
        // The hub logs every new game and reset; the figures are what is asked for here.
        engine::setLogSink([](const engine::LogLine&) {});
        hub = std::make_unique<DataManager>();
        hub->onAppEnterForeground();
        cache.setSelfId(RandomWorld::selfId);
        cache.onAppEnterForeground();

        game::s2c_new_game start;
        start.time_left = 3600;
        start.map_w = 6000;
        start.map_h = 6000;
        start.self.id = RandomWorld::selfId;
        start.info = world.first();
        hub->onNewGame(start);
        cache.onFrameData(start.info, false);
        hub->_gameStatus.prepareBattle(1);
        hub->_gameStatus.onServerPlayerAlive();
        for (int sync = 0; sync < 50; ++sync) {
            feed();
            hub->onInterval(0.02f);
            cache.getIntermediateFrame(0.02f);
        }
    }

    ~Battle() { engine::setLogSink(nullptr); }

    // The next sync, to both.
    void feed() {
        const game::s2c_map_sync sync = world.next();
        hub->onWorldData(sync);
        cache.onFrameData(sync, false);
    }

    RandomWorld world;
    CoordinateConverter geometry{kVisible};
    FrameCacheManager cache{kVisible, geometry};
    std::unique_ptr<DataManager> hub;
};

// Syncs arrive at 50 Hz against ticks at 60 Hz: five syncs every six ticks, fed untimed.
void OnIntervalPerTick(benchmark::State& state) {
    Battle battle(true);
    std::int64_t tick = 0;
    const auto prepare = [&] {
        if (tick++ % 6 != 0) {
            battle.feed();
        }
    };
    compareWithFloor(
        state, "tick", prepare, [&] { battle.hub->onInterval(0.016f); },
        [&] { benchmark::DoNotOptimize(battle.cache.getIntermediateFrame(0.016f)); });
    state.counters["alive"] = battle.hub->_gameStatus.alive() ? 1 : 0;
}

void OnWorldDataPerSync(benchmark::State& state) {
    Battle battle(false);
    game::s2c_map_sync sync;
    const auto prepare = [&] {
        sync = battle.world.next();
        // The main thread plays what is queued.
        battle.hub->_frameCacheManager.getIntermediateFrame(0.02f);
        battle.cache.getIntermediateFrame(0.02f);
    };
    compareWithFloor(
        state, "sync", prepare, [&] { battle.hub->onWorldData(sync); },
        [&] { battle.cache.onFrameData(sync, false); });
}

}  // namespace

BENCHMARK(OnIntervalPerTick)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(OnWorldDataPerSync)->UseManualTime()->Unit(benchmark::kMicrosecond);
