// The network thread's appends to the diagnostic log and the action queue, against one locked
// std::deque append (the floor), in time and allocations per call, with the memory the capped
// structures hold once full; and a frame of player lookups (300 balls, a name and a skin
// picture each) while a writer replaces player records at 50 Hz, beside the same frame without
// the writer.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "Data/ActionDataManager.h"
#include "Data/DcdManager.h"
#include "Data/PlayerInfoManager.h"
#include "engine/Log.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::int64_t> liveBytes{0};
}  // namespace

// Out of line, so the compiler never pairs an inlined malloc() with a delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(memory)),
                            std::memory_order_relaxed);
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
__attribute__((noinline)) void operator delete(void* memory) noexcept {
    if (memory) {
        liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(memory)),
                            std::memory_order_relaxed);
    }
    std::free(memory);
}
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }

namespace {

// Allocations and bytes held since it was made.
class MemorySince {
public:
    MemorySince() : allocations_(allocations.load()), bytes_(liveBytes.load()) {}
    double allocationsPer(const benchmark::State& state) const {
        return static_cast<double>(allocations.load() - allocations_) /
               static_cast<double>(state.iterations());
    }
    double bytesHeld() const { return static_cast<double>(liveBytes.load() - bytes_); }

private:
    std::uint64_t allocations_;
    std::int64_t bytes_;
};

// The floor: the least a locked append can cost. Emptied outside the timing every 4,096
// appends, so it never holds more than the capped log holds.
void LockedDequeAppend(benchmark::State& state) {
    std::mutex mutex;
    std::deque<dcd> events;
    std::uint64_t i = 0;
    const MemorySince timed;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(dcd{i, DcdWorldSyncReceived, i});
        }
        if (++i % DcdManager::kCapacity == 0) {
            state.PauseTiming();
            events.clear();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/call"] = timed.allocationsPer(state);
}

// Filled to its cap before the timing, so every timed call also drops the oldest entry:
// `held_bytes` is what the full structure holds, `growth_bytes` what the timed calls added.
template <class Manager, class Add>
void appendToFull(benchmark::State& state, std::size_t capacity, Add add) {
    const MemorySince made;
    Manager manager;
    for (std::uint64_t i = 0; i < capacity; ++i) {
        add(manager, i);
    }
    const MemorySince timed;
    std::uint64_t i = capacity;
    for (auto _ : state) {
        add(manager, i++);
    }
    // Read before the counters are set: each new counter allocates.
    const double allocationsPerCall = timed.allocationsPer(state);
    const double growth = timed.bytesHeld();
    const double held = made.bytesHeld();
    state.counters["allocs/call"] = allocationsPerCall;
    state.counters["growth_bytes"] = growth;
    state.counters["held_bytes"] = held;
}

void DcdManagerAddDcdData(benchmark::State& state) {
    appendToFull<DcdManager>(state, DcdManager::kCapacity, [](DcdManager& log, std::uint64_t i) {
        log.addDcdData(dcd{i, DcdWorldSyncReceived, i});
    });
}

void ActionDataManagerAddData(benchmark::State& state) {
    appendToFull<ActionDataManager>(
        state, ActionDataManager::kCapacity, [](ActionDataManager& actions, std::uint64_t i) {
            actions.addData(game::s2c_action{2, static_cast<std::uint32_t>(i)});
        });
}

constexpr std::uint32_t kBalls = 300;

game::s2c_player_info playersAnswer(std::uint32_t round) {
    game::s2c_player_info message;
    for (std::uint32_t id = 1; id <= kBalls; ++id) {
        game::player_info info;
        info.id = id;
        info.name = "player name " + std::to_string(id + round);
        info.team_id = id % 4;
        info.skin.name = "4000003";
        message.info.push_back(info);
    }
    return message;
}

void lookUpFrame(PlayerInfoManager& players) {
    for (std::uint32_t id = 1; id <= kBalls; ++id) {
        benchmark::DoNotOptimize(players.getPlayerName(id));
        benchmark::DoNotOptimize(players.getPlayerSkin(id));
    }
}

// Arg 1: a writer replaces every record 50 times a second; arg 0: the floor without it.
void PlayerLookupsPerFrame(benchmark::State& state) {
    const engine::LogSink previous = engine::setLogSink([](const engine::LogLine&) {});
    PlayerInfoManager players;
    players.onPlayerData(playersAnswer(0));
    std::atomic<bool> stop{false};
    std::thread writer;
    if (state.range(0) != 0) {
        writer = std::thread([&] {
            for (std::uint32_t round = 1; !stop; ++round) {
                players.onPlayerData(playersAnswer(round));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    for (auto _ : state) {
        lookUpFrame(players);
    }
    stop = true;
    if (writer.joinable()) {
        writer.join();
    }
    engine::setLogSink(previous);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBalls * 2));
}

BENCHMARK(LockedDequeAppend);
BENCHMARK(DcdManagerAddDcdData);
BENCHMARK(ActionDataManagerAddData);
BENCHMARK(PlayerLookupsPerFrame)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
