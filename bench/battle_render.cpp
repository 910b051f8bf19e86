// One render pass of the battle view (border, background, pellets, balls sorted by radius,
// teammate marks, under the snapshot cache's lock) at 500 / 2,000 / 5,000 pellets by 50 / 300 / 800
// balls: radii 5 to 120 with about one ball in ten big, some colour-cycling effects, four teammates
// off screen, stable ids and positions that move every pass. Per pass: mean and p99 time, heap
// allocations and node creations after warm-up, beside a floor measured in the same run that only
// writes position, scale and visibility into the nodes the pass showed. Also: big-ball ids that
// change on every pass, whose median per pass over the first and the last thousand such passes
// stands beside that of a thousand steady passes of the same world before them, and the player
// look-ups a pass would make uncached.
//
// Instructions per steady pass: valgrind --tool=callgrind --toggle-collect='*steadyPass*'
// bench_battle_render --benchmark_filter='^RenderPass/2000/300', then the collected count
// divided by the calls of steadyPass in the output file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Data/BallSpeedManager.h"
#include "Data/CoordinateConverter.h"
#include "Data/FrameCacheManager.h"
#include "Data/GameStatus.h"
#include "Data/PlayerInfoManager.h"
#include "UI/BallNode.h"
#include "UI/BallRenderer.h"
#include "UI/GaintBallNode.h"
#include "UI/WorldLayer.h"
#include "UI/WorldScene.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "percentile.h"
#include "support/AllocationCounter.h"
#include "support/MapSyncBuilder.h"
#include "support/NodeCreations.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSelf = 1;
constexpr std::uint32_t kPlayers = 40;
constexpr float kWorld = 6000;
const engine::Size kVisible(852, 640);
const char* const kHalos[] = {"1000002", "1000005", "1000008"};
const char* const kTrails[] = {"2000003", "2000008", "2000010"};

// A battle's world around the camera as a stream of world syncs: the first adds every object,
// each later one moves all of them; ids and radii stay.
class World {
public:
    World(std::int64_t pellets, std::int64_t balls) : random_(19) {
        for (std::uint32_t id = 1; id <= static_cast<std::uint32_t>(pellets); ++id) {
            objects_.push_back(placed(id, 3, 0, 3 + pick(3)));
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(balls); ++i) {
            objects_.push_back(ball(100000 + i, i));
        }
    }

    game::s2c_map_sync first() {
        MapSyncBuilder sync = frame();
        for (const game::map_object& object : objects_) {
            sync.add(object.id, object.type, object.x, object.y, object.r, object.player_id,
                     object.color);
        }
        return sync;
    }

    // Every object a little further; with `renumber`, every big player ball under a new id, as
    // if all of them were new balls.
    game::s2c_map_sync next(bool renumber) {
        MapSyncBuilder sync = frame();
        const float drift = 3 * std::sin(0.05f * static_cast<float>(time_));
        for (game::map_object& object : objects_) {
            object.x += object.id % 2 == 0 ? drift : -drift;
            object.y += (object.id % 3 == 0 ? drift : -drift) * 0.5f;
            if (renumber && object.type == 1 && object.r >= 24) {
                sync.remove(object.id);
                object.id = nextId_++;
                sync.add(object.id, object.type, object.x, object.y, object.r, object.player_id,
                         object.color);
            } else {
                sync.update(object.id, object.x, object.y);
            }
        }
        return sync;
    }

    static void addPlayers(PlayerInfoManager& players) {
        for (std::uint32_t id = 1; id <= kPlayers; ++id) {
            game::player_info info;
            info.id = id;
            info.name = std::string(3 + id % 18, static_cast<char>('a' + id % 26));
            if (id % 3 == 0) {
                info.skin.name = "4000001";
            }
            info.skin.halo = kHalos[id % 3];
            info.skin.trail = kTrails[id % 3];
            if (id % 2 == 0) {
                info.skin.weight = "3000001";
            }
            players.setSelfInfo(info);
        }
    }

private:
    // The camera at the world's centre, four teammates far off screen.
    MapSyncBuilder frame() {
        MapSyncBuilder sync(time_);
        time_ += 20;
        sync.view(kWorld / 2, kWorld / 2, kVisible.width, kVisible.height);
        for (int mate = 0; mate < 4; ++mate) {
            const float angle = 1.57f * static_cast<float>(mate) + 0.3f;
            sync.teammate(kWorld / 2 + 2000 * std::cos(angle), kWorld / 2 + 2000 * std::sin(angle));
        }
        return sync;
    }

    std::uint32_t pick(std::uint32_t below) { return random_() % below; }

    game::map_object placed(std::uint32_t id, std::uint32_t type, std::uint32_t player,
                            std::uint32_t radius) {
        const float x = kWorld / 2 + static_cast<float>(pick(900)) - 450;
        const float y = kWorld / 2 + static_cast<float>(pick(700)) - 350;
        const std::uint32_t color = 0x8B008BFFu + pick(4);
        return game::map_object{id, player, type, color, x, y, static_cast<float>(radius)};
    }

    // One ball in ten is big (24 to 120), the rest 5 to 23; one in ten a virus, one in ten an
    // ejected weight, one in ten the player's own.
    game::map_object ball(std::uint32_t id, std::uint32_t index) {
        const bool big = index % 10 == 3;
        const std::uint32_t radius = big ? 24 + pick(97) : 5 + pick(19);
        const std::uint32_t player = 2 + pick(kPlayers - 1);
        switch (index % 10) {
            case 1:
                return placed(id, 2, 0, radius);
            case 2:
                return placed(id, 4, player, radius);
            case 5:
                return placed(id, 1, kSelf, radius);
            default:
                return placed(id, 1, player, radius);
        }
    }

    std::mt19937 random_;
    std::vector<game::map_object> objects_;
    std::uint64_t time_ = 1000;
    std::uint32_t nextId_ = 1u << 30;
};

// A player's name as the hub's team prefix shows it: a string built per call.
std::string teamPrefixedName(const PlayerInfoManager& players, std::uint32_t id) {
    return "[Team" + std::to_string(id % 4) + "]" + players.getPlayerName(id);
}

// A battle view on a running scene, over a snapshot cache the benchmark feeds.
class Battle {
public:
    Battle() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::GLView* view = engine::GLView::create("bench");
        view->setDesignResolutionSize(kVisible.width, kVisible.height,
                                      engine::ResolutionPolicy::FIXED_HEIGHT);
        director->setOpenGLView(view);
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/skin/default.plist");
        cache_.onAppEnterForeground();
        cache_.setWorldSize(engine::Size(kWorld, kWorld));
        status_.onServerNewGame();
        status_.prepareBattle(1);
        World::addPlayers(players_);
        WorldLayer::Sources sources;
        sources.frames = &cache_;
        sources.status = &status_;
        sources.geometry = &geometry_;
        sources.balls = {&players_, &speeds_,
                         [this](std::uint32_t id) { return teamPrefixedName(players_, id); }};
        sources.selfId = [] { return kSelf; };
        WorldScene* world = WorldScene::create(std::move(sources));
        scene->addChild(world);
        layer_ = world->worldLayer();
        engine::ReleasePool::getInstance().drain();
    }
    ~Battle() { engine::Director::getInstance()->reset(); }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // What the hub does with a sync on the network thread and with the clock on its tick.
    void feed(const game::s2c_map_sync& sync) {
        cache_.onFrameData(sync, false);
        cache_.getIntermediateFrame(0.02f);
    }

    WorldLayer& layer() { return *layer_; }
    const BallRenderer& renderer(WorldLayer::EntityKey key) const {
        return layer_->entity(key).renderer;
    }

    // The floor's nodes: the one node that shows each object of the last pass, in the order
    // of a walk over the current frame's maps.
    std::vector<engine::Node*> shownNodes() const {
        const FrameCacheManager::Reader reader(cache_);
        const client::data_frame& frame = reader.frame();
        std::map<const game::map_object*, engine::Node*> nodes;
        std::size_t snack = 0;
        for (const auto& [id, object] : frame.snacks) {
            nodes[&object] = renderer(WorldLayer::Snacks).snackPool().at(snack++);
        }
        std::size_t taken[4] = {};
        for (const game::map_object* object : sortedBalls(frame)) {
            nodes[object] = ballNode(renderer(WorldLayer::Balls), *object, taken)->skinSprite();
        }
        std::vector<engine::Node*> shown;
        walk(frame, [&](const game::map_object& object) { shown.push_back(nodes.at(&object)); });
        return shown;
    }

    // Writes position, scale and visibility into each node the last pass showed.
    __attribute__((noinline)) void floorPass(const std::vector<engine::Node*>& shown) const {
        const FrameCacheManager::Reader reader(cache_);
        auto node = shown.begin();
        walk(reader.frame(), [&](const game::map_object& object) {
            engine::Node* shownNode = *node++;
            shownNode->setPosition(
                geometry_.physical2pixel(engine::Vec2(object.x, object.y), true));
            shownNode->setScale(object.r);
            shownNode->setVisible(true);
        });
        const auto& marks = renderer(WorldLayer::Teammates).teammatePool();
        for (std::size_t mate = 0; mate < marks.used(); ++mate) {
            marks.at(mate)->setPosition(marks.at(mate)->getPosition());
            marks.at(mate)->setVisible(true);
        }
    }

    std::size_t giantTableSize() const {
        const BallRenderer& balls = renderer(WorldLayer::Balls);
        return balls.giantBalls().size() + balls.prevGiantBalls().size();
    }

private:
    template <class Visit>
    static void walk(const client::data_frame& frame, Visit&& visit) {
        for (const auto* objects : {&frame.snacks, &frame.weights, &frame.other_balls,
                                    &frame.self_balls, &frame.viruses}) {
            for (const auto& [id, object] : *objects) {
                visit(object);
            }
        }
    }

    // The balls in the order the pass drew them; equal radii may come in another order than
    // the pass's, which the floor does not mind.
    static std::vector<const game::map_object*> sortedBalls(const client::data_frame& frame) {
        std::vector<const game::map_object*> balls;
        for (const auto* objects :
             {&frame.weights, &frame.other_balls, &frame.self_balls, &frame.viruses}) {
            for (const auto& [id, object] : *objects) {
                balls.push_back(&object);
            }
        }
        std::stable_sort(balls.begin(), balls.end(),
                         [](const auto* a, const auto* b) { return a->r < b->r; });
        return balls;
    }

    static BallNode* ballNode(const BallRenderer& balls, const game::map_object& object,
                              std::size_t taken[4]) {
        if (object.type == 4) {
            return balls.weightPool().at(taken[0]++);
        }
        if (object.type == 2) {
            return balls.virusPool().at(taken[1]++);
        }
        if (object.r >= 24) {
            return balls.giantBalls().find(object.id)->second.get();
        }
        if (object.player_id == kSelf) {
            return balls.selfPool().at(taken[2]++);
        }
        return balls.playerPool().at(taken[3]++);
    }

    CoordinateConverter geometry_{kVisible};
    FrameCacheManager cache_{kVisible, geometry_};
    GameStatus status_;
    PlayerInfoManager players_;
    BallSpeedManager speeds_{geometry_};
    WorldLayer* layer_ = nullptr;
};

// Nanoseconds of each run of `work`, with its allocations and node creations summed.
class Timed {
public:
    explicit Timed(const NodeCreations& creations) : creations_(creations) {}

    template <class Work>
    double run(Work&& work) {
        allocations_.begin();
        const std::uint64_t nodesBefore = creations_.made();
        const Clock::time_point start = Clock::now();
        work();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        nodes_ += creations_.made() - nodesBefore;
        allocations_.end();
        samples_.push_back(seconds * 1e9);
        return seconds;
    }

    double mean() const {
        double sum = 0;
        for (const double sample : samples_) {
            sum += sample;
        }
        return sum / static_cast<double>(samples_.size());
    }
    double p99() const { return percentile(samples_, 0.99); }
    double median() const { return median(0, samples_.size()); }
    // The median of the runs from `first` up to, not including, `last`.
    double median(std::size_t first, std::size_t last) const {
        const auto begin = samples_.begin();
        return percentile(std::vector<double>(begin + first, begin + last), 0.5);
    }
    std::size_t runs() const { return samples_.size(); }
    double allocationsPerRun() const {
        return static_cast<double>(allocations_.counted()) / static_cast<double>(samples_.size());
    }
    double nodesPerRun() const {
        return static_cast<double>(nodes_) / static_cast<double>(samples_.size());
    }

private:
    std::vector<double> samples_;
    LoopAllocations allocations_;
    const NodeCreations& creations_;
    std::uint64_t nodes_ = 0;
};

constexpr int kWarmUp = 30;

// The passes after warm-up, by a name of their own: callgrind counts them alone with
// --toggle-collect='*steadyPass*'.
__attribute__((noinline)) void steadyPass(WorldLayer& layer) { layer.RenderUpdate(); }

void RenderPass(benchmark::State& state) {
    World world(state.range(0), state.range(1));
    Battle battle;
    battle.feed(world.first());
    for (int pass = 0; pass < kWarmUp; ++pass) {
        battle.feed(world.next(false));
        battle.layer().RenderUpdate();
        engine::ReleasePool::getInstance().drain();
    }
    const std::vector<engine::Node*> shown = battle.shownNodes();
    const NodeCreations creations;
    Timed passes(creations);
    Timed floors(creations);
    bool floorFirst = true;
    for (auto _ : state) {
        battle.feed(world.next(false));
        // Alternated, so that neither always finds the other's data in the cache.
        if (floorFirst) {
            floors.run([&] { battle.floorPass(shown); });
        }
        state.SetIterationTime(passes.run([&] { steadyPass(battle.layer()); }));
        if (!floorFirst) {
            floors.run([&] { battle.floorPass(shown); });
        }
        floorFirst = !floorFirst;
    }
    state.counters["mean_ns"] = passes.mean();
    state.counters["p99_ns"] = passes.p99();
    state.counters["floor_mean_ns"] = floors.mean();
    state.counters["floor_p99_ns"] = floors.p99();
    state.counters["pass/floor"] = passes.mean() / floors.mean();
    state.counters["allocs/pass"] = passes.allocationsPerRun();
    state.counters["nodes/pass"] = passes.nodesPerRun();
    state.counters["giant_table"] = static_cast<double>(battle.giantTableSize());
}

constexpr std::size_t kThousandPasses = 1000;

// Every big ball gets a new id on every pass: each one is a new node, and the nodes of the ids
// gone must not pile up. The floor is a thousand steady passes of the same world before its ids
// change; the median of the first and of the last thousand churning passes shows whether a pass
// grows with the ids seen before it.
void RenderPassWithNewBigBallIds(benchmark::State& state) {
    World world(state.range(0), state.range(1));
    Battle battle;
    battle.feed(world.first());
    for (int pass = 0; pass < kWarmUp; ++pass) {
        battle.feed(world.next(false));
        battle.layer().RenderUpdate();
    }
    const NodeCreations creations;
    Timed steadyPasses(creations);
    for (std::size_t pass = 0; pass < kThousandPasses; ++pass) {
        battle.feed(world.next(false));
        steadyPasses.run([&] { battle.layer().RenderUpdate(); });
    }
    const std::size_t tableBefore = battle.giantTableSize();
    Timed passes(creations);
    for (auto _ : state) {
        battle.feed(world.next(true));
        state.SetIterationTime(passes.run([&] { battle.layer().RenderUpdate(); }));
        engine::ReleasePool::getInstance().drain();
    }
    const std::size_t runs = passes.runs();
    const std::size_t thousand = std::min(kThousandPasses, runs);
    const double steadyMedian = steadyPasses.median();
    const double firstMedian = passes.median(0, thousand);
    const double lastMedian = passes.median(runs - thousand, runs);
    state.counters["mean_ns"] = passes.mean();
    state.counters["p99_ns"] = passes.p99();
    state.counters["first_1000_median_ns"] = firstMedian;
    state.counters["last_1000_median_ns"] = lastMedian;
    state.counters["steady_median_ns"] = steadyMedian;
    state.counters["first/steady"] = firstMedian / steadyMedian;
    state.counters["last/steady"] = lastMedian / steadyMedian;
    state.counters["allocs/pass"] = passes.allocationsPerRun();
    state.counters["nodes/pass"] = passes.nodesPerRun();
    state.counters["giant_table"] = static_cast<double>(battle.giantTableSize());
    state.counters["table_growth/pass"] =
        static_cast<double>(battle.giantTableSize() - tableBefore) /
        static_cast<double>(state.iterations());
}

// What the player look-ups of one pass cost without the renderer's cache: each player ball asks
// for its skin record, its skin picture and its name.
void PlayerLookupsPerPassUncached(benchmark::State& state) {
    World world(0, state.range(0));
    const game::s2c_map_sync balls = world.first();
    PlayerInfoManager players;
    World::addPlayers(players);
    const AllocationCount allocations;
    for (auto _ : state) {
        for (const game::map_object& ball : balls.add) {
            if (ball.type != 1) {
                continue;
            }
            benchmark::DoNotOptimize(players.getPlayerSkins(ball.player_id));
            benchmark::DoNotOptimize(players.getPlayerSkin(ball.player_id));
            benchmark::DoNotOptimize(teamPrefixedName(players, ball.player_id));
        }
    }
    state.counters["allocs/pass"] =
        static_cast<double>(allocations.made()) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(RenderPass)
    ->ArgsProduct({{500, 2000, 5000}, {50, 300, 800}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderPassWithNewBigBallIds)
    ->Args({2000, 300})
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayerLookupsPerPassUncached)->Arg(300)->Arg(800)->Unit(benchmark::kMicrosecond);
