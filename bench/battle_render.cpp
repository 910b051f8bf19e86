// One render pass of the battle (pellets, balls sorted by radius, teammate marks) through the
// ball renderers, at 500 / 2,000 / 5,000 pellets by 50 / 300 / 800 balls: radii 5 to 120 with
// about one ball in ten big, some colour-cycling effects, four teammates off screen, stable ids
// and positions that move every pass. Per pass: mean and p99 time, heap allocations and node
// creations after warm-up, beside a floor measured in the same run that only writes position,
// scale and visibility into the nodes the pass showed. Also: big-ball ids that change every
// pass (the big-ball table's growth), and the player look-ups a pass would make uncached.
//
// Instructions per steady pass: valgrind --tool=callgrind --toggle-collect='*steadyPass*'
// bench_battle_render --benchmark_filter='^RenderPass/2000/300', then the collected count
// divided by the calls of steadyPass in the output file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Data/BallSpeedManager.h"
#include "Data/CoordinateConverter.h"
#include "Data/PlayerInfoManager.h"
#include "UI/BallNode.h"
#include "UI/BallRenderer.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/GLView.h"
#include "engine/ReleasePool.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "support/AllocationCounter.h"
#include "support/NodeCreations.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSelf = 1;
constexpr std::uint32_t kPlayers = 40;
constexpr float kWorld = 6000;
const engine::Size kVisible(852, 640);
const char* const kHalos[] = {"1000002", "1000005", "1000008"};
const char* const kTrails[] = {"2000003", "2000008", "2000010"};

// A battle's world around the camera, with the players it names.
class World {
public:
    World(std::int64_t pellets, std::int64_t balls) : random_(19) {
        frame_.sight_center_x = kWorld / 2;
        frame_.sight_center_y = kWorld / 2;
        frame_.sight_w = kVisible.width;
        frame_.sight_h = kVisible.height;
        frame_.scale_x = 1;
        frame_.scale_y = 1;
        frame_.map_scale = 1;
        for (std::uint32_t id = 1; id <= static_cast<std::uint32_t>(pellets); ++id) {
            frame_.snacks[id] = placed(id, 3, 0, 3 + pick(3));
        }
        const auto count = static_cast<std::uint32_t>(balls);
        for (std::uint32_t i = 0; i < count; ++i) {
            addBall(100000 + i, i);
        }
        for (int mate = 0; mate < 4; ++mate) {
            const float angle = 1.57f * static_cast<float>(mate) + 0.3f;
            frame_.teammates.push_back(
                {kWorld / 2 + 2000 * std::cos(angle), kWorld / 2 + 2000 * std::sin(angle)});
        }
    }

    // Moves every object a little; ids and radii stay.
    void move(int pass) {
        const float drift = 3 * std::sin(0.05f * static_cast<float>(pass));
        for (auto* objects : {&frame_.snacks, &frame_.weights, &frame_.other_balls,
                              &frame_.self_balls, &frame_.viruses}) {
            for (auto& [id, object] : *objects) {
                object.x += (id % 2 == 0 ? drift : -drift);
                object.y += (id % 3 == 0 ? drift : -drift) * 0.5f;
            }
        }
    }

    // Gives every big player ball a new id, as if all of them were new balls.
    void renumberBigBalls(std::uint32_t& nextId) {
        for (auto* balls : {&frame_.other_balls, &frame_.self_balls}) {
            client::data_frame::object_map renumbered;
            for (auto& [id, ball] : *balls) {
                if (ball.r >= 24) {
                    ball.id = nextId++;
                }
                renumbered.emplace(ball.id, ball);
            }
            balls->swap(renumbered);
        }
    }

    void addPlayers(PlayerInfoManager& players) {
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

    const client::data_frame& frame() const { return frame_; }

private:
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
    void addBall(std::uint32_t id, std::uint32_t index) {
        const bool big = index % 10 == 3;
        const std::uint32_t radius = big ? 24 + pick(97) : 5 + pick(19);
        const std::uint32_t player = 2 + pick(kPlayers - 1);
        switch (index % 10) {
            case 1:
                frame_.viruses[id] = placed(id, 2, 0, radius);
                break;
            case 2:
                frame_.weights[id] = placed(id, 4, player, radius);
                break;
            case 5:
                frame_.self_balls[id] = placed(id, 1, kSelf, radius);
                break;
            default:
                frame_.other_balls[id] = placed(id, 1, player, radius);
                break;
        }
    }

    std::mt19937 random_;
    client::data_frame frame_;
};

// The four renderers of a battle view, under drawing nodes of a running scene.
class Battle {
public:
    explicit Battle(const World& world) {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::GLView* view = engine::GLView::create("bench");
        view->setDesignResolutionSize(kVisible.width, kVisible.height,
                                      engine::ResolutionPolicy::FIXED_HEIGHT);
        director->setOpenGLView(view);
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/skin/default.plist");
        geometry_.onDataUpdated(world.frame(), engine::Size(kWorld, kWorld));
        for (Entity& entity : entities_) {
            entity.drawNode = engine::DrawNode::create(2);
            scene->addChild(entity.drawNode);
            entity.renderer.setDrawNode(entity.drawNode);
        }
        balls().setSources({&players_, &speeds_, [this](std::uint32_t id) {
                                // The hub's team prefix: a string built per call.
                                return "[Team" + std::to_string(id % 4) + "]" +
                                       players_.getPlayerName(id);
                            }});
        engine::ReleasePool::getInstance().drain();
    }
    ~Battle() { engine::Director::getInstance()->reset(); }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    PlayerInfoManager& players() { return players_; }
    BallRenderer& balls() { return entities_[2].renderer; }

    // What the battle view's pass does with a frame.
    __attribute__((noinline)) void renderPass(const client::data_frame& frame) {
        for (Entity& entity : entities_) {
            entity.drawNode->clear();
            entity.renderer.begin(frame, kSelf);
        }
        entities_[0].drawNode->drawRect(
            engine::Vec2(geometry_.physical2pixelx(0), geometry_.physical2pixely(0)),
            engine::Vec2(geometry_.physical2pixelx(kWorld), geometry_.physical2pixely(kWorld)),
            engine::Color4F::GRAY);
        for (const auto& [id, snack] : frame.snacks) {
            entities_[1].renderer.drawSnack(snack);
        }
        sorted_.clear();
        for (const auto* objects :
             {&frame.weights, &frame.other_balls, &frame.self_balls, &frame.viruses}) {
            for (const auto& [id, object] : *objects) {
                sorted_.push_back(&object);
            }
        }
        std::sort(sorted_.begin(), sorted_.end(),
                  [](const game::map_object* a, const game::map_object* b) { return a->r < b->r; });
        for (const game::map_object* object : sorted_) {
            balls().drawBall(*object);
        }
        for (const game::teammate_info& mate : frame.teammates) {
            entities_[3].renderer.drawTeamMate(mate);
        }
        balls().end();
    }

    // The floor's nodes: the one node that shows each object of the last pass, in the order of
    // the frame's maps, with that object.
    struct Shown {
        engine::Node* node;
        const game::map_object* object;
    };
    std::vector<Shown> shownNodes(const client::data_frame& frame) {
        std::vector<Shown> shown;
        std::size_t snack = 0;
        for (const auto& [id, object] : frame.snacks) {
            shown.push_back({entities_[1].renderer.snackPool().at(snack++), &object});
        }
        for (std::size_t i = 0; i < sorted_.size(); ++i) {
            shown.push_back({nodeAt(i), sorted_[i]});
        }
        return shown;
    }

    __attribute__((noinline)) void floorPass(const std::vector<Shown>& shown) {
        for (const Shown& entry : shown) {
            entry.node->setPosition(
                geometry_.physical2pixel(engine::Vec2(entry.object->x, entry.object->y), true));
            entry.node->setScale(entry.object->r);
            entry.node->setVisible(true);
        }
        for (std::size_t mate = 0; mate < entities_[3].renderer.teammatePool().used(); ++mate) {
            engine::Sprite* mark = entities_[3].renderer.teammatePool().at(mate);
            mark->setPosition(mark->getPosition());
            mark->setVisible(true);
        }
    }

    std::size_t giantTableSize() {
        return balls().giantBalls().size() + balls().prevGiantBalls().size();
    }

private:
    struct Entity {
        explicit Entity(const CoordinateConverter& geometry) : renderer(geometry) {}
        engine::DrawNode* drawNode = nullptr;
        BallRenderer renderer;
    };

    // The skin sprite of the i-th ball drawn, whichever pool or table it came from.
    engine::Node* nodeAt(std::size_t index) {
        const game::map_object& object = *sorted_[index];
        for (const auto& [id, node] : balls().giantBalls()) {
            if (id == object.id) {
                return node->skinSprite();
            }
        }
        std::size_t counts[5] = {};
        for (std::size_t i = 0; i < index; ++i) {
            ++counts[poolOf(*sorted_[i])];
        }
        const std::size_t k = counts[poolOf(object)];
        switch (poolOf(object)) {
            case 0:
                return balls().weightPool().at(k)->skinSprite();
            case 1:
                return balls().virusPool().at(k)->skinSprite();
            case 2:
                return balls().selfPool().at(k)->skinSprite();
            default:
                return balls().playerPool().at(k)->skinSprite();
        }
    }
    static std::size_t poolOf(const game::map_object& object) {
        if (object.type == 4) {
            return 0;
        }
        if (object.type == 2) {
            return 1;
        }
        if (object.r >= 24) {
            return 4;
        }
        return object.player_id == kSelf ? 2 : 3;
    }

    CoordinateConverter geometry_{kVisible};
    PlayerInfoManager players_;
    BallSpeedManager speeds_{geometry_};
    Entity entities_[4] = {Entity(geometry_), Entity(geometry_), Entity(geometry_),
                           Entity(geometry_)};
    std::vector<const game::map_object*> sorted_;
};

double percentile(std::vector<double> values, double share) {
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(share * (values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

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
__attribute__((noinline)) void steadyPass(Battle& battle, const client::data_frame& frame) {
    battle.renderPass(frame);
}

void RenderPass(benchmark::State& state) {
    World world(state.range(0), state.range(1));
    Battle battle(world);
    world.addPlayers(battle.players());
    int pass = 0;
    for (; pass < kWarmUp; ++pass) {
        world.move(pass);
        battle.renderPass(world.frame());
        engine::ReleasePool::getInstance().drain();
    }
    const std::vector<Battle::Shown> shown = battle.shownNodes(world.frame());
    const NodeCreations creations;
    Timed passes(creations);
    Timed floors(creations);
    for (auto _ : state) {
        world.move(pass++);
        // Alternated, so that neither always finds the other's data in the cache.
        if (pass % 2 == 0) {
            floors.run([&] { battle.floorPass(shown); });
        }
        state.SetIterationTime(passes.run([&] { steadyPass(battle, world.frame()); }));
        if (pass % 2 != 0) {
            floors.run([&] { battle.floorPass(shown); });
        }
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

// Every big ball gets a new id on every pass: each one is a new node, and the table keeps them.
void RenderPassWithNewBigBallIds(benchmark::State& state) {
    World world(state.range(0), state.range(1));
    Battle battle(world);
    world.addPlayers(battle.players());
    std::uint32_t nextId = 1u << 30;
    int pass = 0;
    for (; pass < kWarmUp; ++pass) {
        world.move(pass);
        battle.renderPass(world.frame());
    }
    const std::size_t tableBefore = battle.giantTableSize();
    const NodeCreations creations;
    Timed passes(creations);
    for (auto _ : state) {
        world.move(pass++);
        world.renumberBigBalls(nextId);
        state.SetIterationTime(passes.run([&] { battle.renderPass(world.frame()); }));
        engine::ReleasePool::getInstance().drain();
    }
    state.counters["mean_ns"] = passes.mean();
    state.counters["p99_ns"] = passes.p99();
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
    PlayerInfoManager players;
    world.addPlayers(players);
    const auto name = [&](std::uint32_t id) {
        return "[Team" + std::to_string(id % 4) + "]" + players.getPlayerName(id);
    };
    const AllocationCount allocations;
    for (auto _ : state) {
        for (const auto* balls : {&world.frame().other_balls, &world.frame().self_balls}) {
            for (const auto& [id, ball] : *balls) {
                benchmark::DoNotOptimize(players.getPlayerSkins(ball.player_id));
                benchmark::DoNotOptimize(players.getPlayerSkin(ball.player_id));
                benchmark::DoNotOptimize(name(ball.player_id));
            }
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
