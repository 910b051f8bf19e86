// The battle's world: every frame it ticks the data hub and, while the battle runs, draws the
// current snapshot: the world's outline, the tiled background, the pellets, every ball from the
// smallest up, and marks at the screen edge toward teammates out of view. Four ball renderers
// draw into four drawing nodes, stacked in that order. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "UI/BallRenderer.h"
#include "UI/BaseLayer.h"
#include "Util/contiguous_hash.h"

class CoordinateConverter;
class FrameCacheManager;
class GameStatus;

namespace engine {
class DrawNode;
class Sprite;
}  // namespace engine

class WorldLayer : public BaseLayer {
public:
    // What the layer draws from and ticks; hubSources() gives the data hub's.
    struct Sources {
        FrameCacheManager* frames = nullptr;
        GameStatus* status = nullptr;
        CoordinateConverter* geometry = nullptr;
        BallRenderer::Sources balls;
        // The hub's tick, with the frame's step in seconds.
        std::function<void(float)> tick;
        // The own player of the current game.
        std::function<std::uint32_t()> selfId;
    };

    // One drawing layer of the world: a drawing node under the layer and the renderer whose
    // nodes all hang under it.
    struct BallRenderEntity {
        explicit BallRenderEntity(const CoordinateConverter& geometry) : renderer(geometry) {}

        void create(engine::Node* parent);
        // Clears what was drawn and starts the renderer's pass over `frame`.
        void reset(const client::data_frame& frame, std::uint32_t selfId);

        engine::DrawNode* drawNode = nullptr;
        BallRenderer renderer;
    };

    // The keys of the render entities, bottom to top.
    enum EntityKey : std::uint32_t { Border = 0, Snacks = 1, Balls = 2, Teammates = 3 };

    // Null when a source is missing.
    static Sources hubSources();
    static WorldLayer* create(Sources sources);
    bool init() override;

    void onEnter() override;
    void onExit() override;
    // Ticks the hub; draws only while the battle runs, so that otherwise the last picture stays.
    void update(float dt) override;
    // One render pass over the current snapshot, read under the snapshot cache's lock for the
    // whole pass.
    void RenderUpdate();

    const BallRenderEntity& entity(EntityKey key) const;
    engine::Node* backgroundNode() const { return _backgroundNode; }
    // Made on the first pass of the process and kept for every later battle; null before.
    static engine::Sprite* backgroundSprite();

protected:
    explicit WorldLayer(Sources sources);

private:
    BallRenderEntity& renderEntity(EntityKey key);
    void drawBorder(const engine::Size& world);
    void placeBackground(const client::data_frame& frame);
    void drawBalls(const client::data_frame& frame);

    Sources _sources;
    engine::Node* _backgroundNode = nullptr;
    contiguous_hash<chash_map_config_t<std::uint32_t, std::unique_ptr<BallRenderEntity>>>
        _renderEntities;
    // The background is looked for once per battle view: a missing picture is not read again
    // on every pass.
    bool _backgroundLooked = false;
    // The balls of a pass, kept to reuse its room.
    std::vector<const game::map_object*> _balls;
};
