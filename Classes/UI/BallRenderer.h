// Draws the objects of one world snapshot into one drawing node: pellets, ejected weights,
// viruses, player balls with skins, names, halos and trails, and edge marks for teammates out
// of view. Nodes come from pools that a pass rewinds, hides and takes from again, so a pass
// makes a node only when it draws more of a kind than any pass before; big player balls keep a
// node of their own by object id, because their particle effects must keep running, and a
// bounded number of nodes of big balls no longer drawn wait for their ids to come back, or
// serve new ids, with the particle systems they lost kept apart for new layers.
//
// A pass: begin, the draw calls in the order the balls must stack (each drawn ball node gets
// the next z), then, for the renderer of the balls, end. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Data/data_frame.h"
#include "UI/BattleSkinFrames.h"
#include "UI/GaintBallNode.h"
#include "UI/GiantReuseQueue.h"
#include "UI/NodePool.h"
#include "UI/PlayerLookCache.h"
#include "UI/SpareParticleSystems.h"
#include "Util/CCSafeObject.h"
#include "Util/contiguous_hash.h"
#include "engine/Types.h"

class BallNode;
class BallSpeedManager;
class CoordinateConverter;
class PlayerBallNode;
class PlayerInfoManager;
class SelfBallNode;
struct BallSpeedItem;
struct ParticleHaloItem;
struct ParticleTrailItem;

namespace engine {
class DrawNode;
class Node;
class Sprite;
}  // namespace engine

class BallRenderer {
public:
    // Where the renderer learns who the players are and how the own balls move; the battle
    // view points them at the hub's. Without players every player is unknown; without speeds
    // every ball stands.
    struct Sources {
        PlayerInfoManager* players = nullptr;
        BallSpeedManager* speeds = nullptr;
        // The name shown on a player's balls; PlayerInfoManager's when empty.
        PlayerLookCache::NameLookup playerName;
    };

    // Places with the process-wide geometry.
    BallRenderer();
    explicit BallRenderer(const CoordinateConverter& geometry);
    // Out of line: the pools' node kinds are complete only there.
    ~BallRenderer();
    BallRenderer(const BallRenderer&) = delete;
    BallRenderer& operator=(const BallRenderer&) = delete;

    void setSources(Sources sources);
    // The parent of every node the renderer makes from now on.
    void setDrawNode(engine::DrawNode* drawNode);

    // Starts a pass over `frame`, the snapshot the geometry shows; `selfId` is the own player.
    void begin(const client::data_frame& frame, std::uint32_t selfId);
    // Hides what the last pass showed and rewinds the pools.
    void reset();
    void drawSnack(const game::map_object& object);
    // A ball by its type: player ball, virus or ejected weight; other types draw nothing.
    void drawBall(const game::map_object& object);
    void drawTeamMate(const game::teammate_info& teammate);
    // Big balls of the last pass that this one did not draw lose their particle systems, which
    // wait for new layers of their kind. Their nodes stay, to be reused when their ids are
    // drawn big again or, the oldest first, for new ids, until kKeptUndrawnGiants big balls
    // have been left undrawn after them.
    void end();

    // How many nodes of big balls no longer drawn are kept; the ids come from the server, so
    // older ones leave the tables and the draw node.
    static constexpr std::size_t kKeptUndrawnGiants = 64;
    // How many particle systems lost by undrawn big balls are kept; the others go.
    static constexpr std::size_t kSpareParticleSystems = 256;

    // The trail and halos of `skins` on a big ball; nothing without skins. Uses no state of a
    // renderer: the shop and skin previews call it on nodes of their own.
    static void drawEffects(const game::map_object& object, GaintBallNode* node,
                            const BallSpeedItem& speed, const engine::Vec2& position, double radius,
                            const game::player_skin* skins);
    // New random palette start colours for a big ball's particles; nothing for null.
    static void updateBallVaryColor(GaintBallNode* node);
    // The own ball's direction: drawn as nothing.
    static void drawIndicator(engine::DrawNode* directionNode, const BallSpeedItem& speed,
                              const engine::Vec2& position, double radius, std::uint32_t color);

    // Read by tests and the statistics.
    const NodePool<engine::Sprite>& snackPool() const { return _snackPool; }
    const NodePool<BallNode>& weightPool() const { return _weightPool; }
    const NodePool<BallNode>& virusPool() const { return _virusPool; }
    const NodePool<PlayerBallNode>& playerPool() const { return _playerPool; }
    const NodePool<SelfBallNode>& selfPool() const { return _selfPool; }
    const NodePool<engine::Sprite>& teammatePool() const { return _teammatePool; }
    using GiantTable =
        contiguous_hash<chash_map_config_t<std::uint32_t, CCSafeObject<GaintBallNode>>>;
    const GiantTable& giantBalls() const { return _giantBalls; }
    const GiantTable& prevGiantBalls() const { return _prevGiantBalls; }
    const SpareParticleSystems& spareSystems() const { return _spareSystems; }

private:
    void drawPlayer(const game::map_object& object);
    void drawVirus(const game::map_object& object);
    void drawWeight(const game::map_object& object);
    void drawGhost(PlayerBallNode* node, const engine::Vec2& position, double radius);
    // `look` is the ball's player's, fetched once per ball.
    void drawPlayerBall(const game::map_object& object, const PlayerLookCache::Look& look,
                        PlayerBallNode* node, bool own, const engine::Vec2& position,
                        double radius);
    void drawOther(const game::map_object& object, const PlayerLookCache::Look& look,
                   PlayerBallNode* node, const engine::Vec2& position, double radius);
    void drawSelf(const game::map_object& object, const PlayerLookCache::Look& look,
                  SelfBallNode* node, const BallSpeedItem& speed, const engine::Vec2& position,
                  double radius);
    // New systems come from `spares` when it keeps one of their kind.
    static void drawTrail(GaintBallNode& node, const BallSpeedItem& speed,
                          const engine::Vec2& position, double radius,
                          const ParticleTrailItem* trail, SpareParticleSystems* spares);
    static void drawHalos(GaintBallNode& node, const BallSpeedItem& speed,
                          const engine::Vec2& position, double radius, const ParticleHaloItem* halo,
                          SpareParticleSystems* spares);

    // The big ball of this id: the one drawn already in this pass, the one kept for it, the
    // one kept longest for another id, or new.
    GaintBallNode* takeGiant(std::uint32_t id);
    // Moves the node kept for `keptId` to `id`'s entry of this pass; false when none is kept.
    bool reuseKept(std::uint32_t keptId, CCSafeObject<GaintBallNode>& node);
    // The node of a big ball no longer drawn goes for good.
    void dropGiant(std::uint32_t id);
    const BallSpeedItem& renderSpeed(std::uint32_t id) const;
    // The next z for a ball node, which is then shown.
    void raise(engine::Node* node);
    engine::Vec2 positionOf(float x, float y) const;
    double pixelRadius(float radius) const;
    enum class Shown { Missing, Tiny, Done };
    // Shows `frame` on `sprite`, scaled to `diameter` and centred on `position`. Stops, with
    // the sprite as it was, when the frame is missing, and after setting it when the sprite's
    // width is tiny.
    static Shown showScaled(engine::Sprite* sprite, engine::SpriteFrame* frame, double diameter,
                            const engine::Vec2& position);

    const CoordinateConverter& _geometry;
    NodePool<engine::Sprite> _snackPool;
    NodePool<BallNode> _weightPool;
    NodePool<BallNode> _virusPool;
    NodePool<PlayerBallNode> _playerPool;
    NodePool<SelfBallNode> _selfPool;
    engine::Node* _giantParent = nullptr;
    // Big balls not drawn yet in this pass (those of the last pass and the kept ones), and
    // those drawn in this one. Every big ball node under `_giantParent` is in one of them; the
    // tables hold a reference to each.
    GiantTable _prevGiantBalls;
    GiantTable _giantBalls;
    // The ids drawn big in the last pass: the only ones that end() can find undrawn.
    std::vector<std::uint32_t> _lastGiantIds;
    GiantReuseQueue _keptGiants{kKeptUndrawnGiants};
    SpareParticleSystems _spareSystems{kSpareParticleSystems};
    NodePool<engine::Sprite> _teammatePool;
    float _scaleX = 1.0f;
    double _mapScale = 1.0;
    std::uint32_t _selfId = 0;
    // White, red and black, in the labels' own colour type.
    const engine::Color4B _nameColor{255, 255, 255, 255};
    const engine::Color4B _selfOutlineColor{255, 0, 0, 255};
    const engine::Color4B _otherOutlineColor{0, 0, 0, 255};
    const int _outlineWidth = 2;
    const double _nameMinRadius = 12.0;
    const double _nameMaxScale = 12.0;
    const double _snackScale = 1.2;
    const double _giantMinRadius = 24.0;
    int _zOrder = 0;

    BallSpeedManager* _speeds = nullptr;
    BattleSkinFrames _frames;
    PlayerLookCache _looks;
};
