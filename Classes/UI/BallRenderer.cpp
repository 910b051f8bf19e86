/*
 * Draws one battle pass by placing, scaling and showing sprites and ball nodes that are kept
 * between passes rather than rebuilt. A pass runs begin, then the draw calls, then end: begin
 * hides the last pass and stores the scales and own id that the draw calls read. Small objects
 * come from pools that reset rewinds. Big player balls are tied to their object id instead: reset
 * moves their nodes from _giantBalls to _prevGiantBalls, takeGiant moves back those still needed,
 * and end strips and parks those left over. The order of the draw calls decides which ball lies on
 * top.
 */
#include "UI/BallRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

#include "Data/BallSpeedItem.h"
#include "Data/BallSpeedManager.h"
#include "Data/CoordinateConverter.h"
#include "Data/GameConfig.h"
#include "UI/BallNode.h"
#include "UI/NodeScaling.h"
#include "UI/ParticleEffectManager.h"
#include "UI/PlayerBallNode.h"
#include "UI/SelfBallNode.h"
#include "Util/ISingleton.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

// The object types that drawBall handles; an object of any other type, 3 for example, draws
// nothing.
constexpr std::uint32_t kPlayerBall = 1;
constexpr std::uint32_t kVirus = 2;
constexpr std::uint32_t kWeight = 4;
constexpr float kDegreesPerRadian = 57.29578f;
const engine::Vec2 kCentre(0.5f, 0.5f);
// Stands in as the speed of every ball while no speed source is set.
const BallSpeedItem kStanding{};

// Guards the divisions by a picture's width, and drawTeamMate against a screen without extent.
bool isTiny(double width) { return std::fabs(width) < FLT_EPSILON; }

// The angles from the screen centre to its four corners.
struct CornerAngles {
    float bottomLeft;
    float topLeft;
    float bottomRight;
    float topRight;
};

// The angle is in radians; drawTeamMate converts it to degrees for the rotation.
float angleOf(const engine::Vec2& vector) { return CoordinateConverter::cartesian2polar(vector).x; }

// Corners are taken relative to the centre, so only the screen's proportions matter: 800x600 and
// 400x300 give the same four angles.
CornerAngles cornerAnglesOf(const engine::Vec2& centre) {
    return {angleOf({-centre.x, -centre.y}), angleOf({-centre.x, centre.y}),
            angleOf({centre.x, -centre.y}), angleOf(centre)};
}

// Where a mark sits `inset` inside the screen edge that the ray from the centre along `offset`
// (at `angle`) leaves by.
engine::Vec2 edgePoint(const engine::Size& visible, const engine::Vec2& centre,
                       const engine::Vec2& offset, float angle, float inset,
                       const CornerAngles& corners) {
    // The left edge is the one where the angle jumps between -pi and pi, so it needs two tests
    // joined by "or"; the other edges are then told apart by falling angle. The minus sign is
    // there because offset.x is negative on this side. On an 800x600 screen with inset 30, offset
    // (-800, 200) gives x = 30 and y = 300 - 370 * 200 / -800 = 392.5.
    if (angle <= corners.bottomLeft || angle > corners.topLeft) {
        return {inset, centre.y - (centre.x - inset) * offset.y / offset.x};
    }
    if (angle > corners.topRight) {
        return {centre.x + (centre.y - inset) * offset.x / offset.y, visible.height - inset};
    }
    // Offset (800, 200) has an angle of about 0.24, between the right corners at about -0.64 and
    // 0.64, and gives (770, 392.5) on the same screen.
    if (angle > corners.bottomRight) {
        return {visible.width - inset, centre.y + (centre.x - inset) * offset.y / offset.x};
    }
    return {centre.x - (centre.y - inset) * offset.x / offset.y, inset};
}

}  // namespace

BallRenderer::BallRenderer() : BallRenderer(ISingleton<CoordinateConverter>::instance()) {}

BallRenderer::BallRenderer(const CoordinateConverter& geometry) : _geometry(geometry) {}

BallRenderer::~BallRenderer() = default;

void BallRenderer::setSources(Sources sources) {
    _speeds = sources.speeds;
    _looks.setSources(sources.players, std::move(sources.playerName));
}

// Big balls have no pool, so their parent is remembered for takeGiant. Only nodes created later
// are added to it; existing ones stay where they are.
void BallRenderer::setDrawNode(engine::DrawNode* drawNode) {
    _snackPool.setParent(drawNode);
    _weightPool.setParent(drawNode);
    _virusPool.setParent(drawNode);
    _playerPool.setParent(drawNode);
    _selfPool.setParent(drawNode);
    _teammatePool.setParent(drawNode);
    _giantParent = drawNode;
}

// Must run before any draw call of the pass, since sizes, ownership, frames and looks all come
// from what is set here.
void BallRenderer::begin(const client::data_frame& frame, std::uint32_t selfId) {
    _zOrder = 0;
    reset();
    _scaleX = frame.scale_x;
    _mapScale = frame.map_scale;
    _selfId = selfId;
    _frames.resolve();
    _looks.refresh();
}

// Pool nodes that hold children are reset as well as hidden, so that a reused ball does not bring
// back the name or picture of its former owner.
void BallRenderer::reset() {
    _zOrder = 0;
    const auto hide = [](engine::Node& node) { node.setVisible(false); };
    const auto resetAndHide = [](BallNode& node) {
        node.reset();
        node.setVisible(false);
    };
    _snackPool.rewind(hide);
    _teammatePool.rewind(hide);
    _weightPool.rewind(resetAndHide);
    _virusPool.rewind(resetAndHide);
    _playerPool.rewind(resetAndHide);
    _selfPool.rewind(resetAndHide);
    // Drawn big balls stay visible: their particles keep running into the next pass.
    for (auto& [id, node] : _giantBalls) {
        node->reset();
        // Noted so that end can tell the balls of the last pass from nodes already parked in
        // earlier passes, which share _prevGiantBalls.
        _lastGiantIds.push_back(id);
        _prevGiantBalls[id] = std::move(node);
    }
    _giantBalls.clear();
}

// The position depends on the converter alone; the scales stored by begin affect radii only.
engine::Vec2 BallRenderer::positionOf(float x, float y) const {
    return _geometry.physical2pixel(engine::Vec2(x, y), true);
}

// A radius of 10 with scale_x 2 and map_scale 1.5 becomes 30 pixels. The first product is rounded
// to float before the second is taken.
double BallRenderer::pixelRadius(float radius) const {
    const float scaled = radius * _scaleX;
    return scaled * _mapScale;
}

// Each raised node goes above those raised before it in the pass; the count restarts at 0 in
// reset.
void BallRenderer::raise(engine::Node* node) {
    node->setLocalZOrder(_zOrder++);
    node->setVisible(true);
}

BallRenderer::Shown BallRenderer::showScaled(engine::Sprite* sprite, engine::SpriteFrame* frame,
                                             double diameter, const engine::Vec2& position) {
    if (!BattleSkinFrames::show(sprite, frame)) {
        return Shown::Missing;
    }
    // Read after the frame is set, because the scale must fit the new picture: a diameter of 60 on
    // a picture 120 wide gives 0.5. The result tells drawPlayerBall whether a name may still be
    // shown.
    const float width = sprite->getContentSize().width;
    if (isTiny(width)) {
        return Shown::Tiny;
    }
    sprite->setScale(static_cast<float>(diameter / width));
    sprite->setAnchorPoint(kCentre);
    sprite->setPosition(position);
    sprite->setVisible(true);
    return Shown::Done;
}

void BallRenderer::drawSnack(const game::map_object& object) {
    const engine::Vec2 position = positionOf(object.x, object.y);
    engine::Sprite* sprite = _snackPool.take();
    if (!sprite) {
        return;
    }
    sprite->setVisible(true);
    showScaled(sprite, _frames.snack(object.id), 2 * _snackScale * pixelRadius(object.r), position);
}

void BallRenderer::drawBall(const game::map_object& object) {
    switch (object.type) {
        case kPlayerBall:
            drawPlayer(object);
            break;
        case kVirus:
            drawVirus(object);
            break;
        case kWeight:
            drawWeight(object);
            break;
        default:
            break;
    }
}

void BallRenderer::drawVirus(const game::map_object& object) {
    const engine::Vec2 position = positionOf(object.x, object.y);
    BallNode* node = _virusPool.take();
    if (!node) {
        return;
    }
    raise(node);
    // The factor 2.2 instead of 2 makes the picture a tenth wider than the ball: a radius of 30
    // gives 66 pixels, not 60.
    showScaled(node->skinSprite(), _frames.virus(), 2.2 * pixelRadius(object.r), position);
}

void BallRenderer::drawWeight(const game::map_object& object) {
    const engine::Vec2 position = positionOf(object.x, object.y);
    BallNode* node = _weightPool.take();
    if (!node) {
        return;
    }
    raise(node);
    const double radius = pixelRadius(object.r);
    const PlayerLookCache::Look& look = _looks.look(object.player_id);
    if (!look.weightSkinned) {
        showScaled(node->skinSprite(), _frames.color(object.color), 2 * radius, position);
        return;
    }
    engine::Sprite* skin = node->skinSprite();
    // A skinned weight whose frame cannot be shown stays without a picture; it does not fall back
    // to its colour.
    if (!BattleSkinFrames::show(skin, look.weight.get())) {
        return;
    }
    scaleToWidth(skin, 2 * radius);
    skin->setAnchorPoint(kCentre);
    skin->setPosition(position);
    skin->setVisible(true);
}

const BallSpeedItem& BallRenderer::renderSpeed(std::uint32_t id) const {
    return _speeds ? _speeds->getRenderSpeed(id) : kStanding;
}

void BallRenderer::drawPlayer(const game::map_object& object) {
    const engine::Vec2 position = positionOf(object.x, object.y);
    const double radius = pixelRadius(object.r);
    // Objects without a player get the ghost picture, with no name or effects. Since they return
    // here, a _selfId of 0 never makes a ball count as own.
    if (object.player_id == 0) {
        if (PlayerBallNode* node = _playerPool.take()) {
            drawGhost(node, position, radius);
        }
        return;
    }
    const PlayerLookCache::Look& look = _looks.look(object.player_id);
    const BallSpeedItem& speed = renderSpeed(object.id);
    const bool own = object.player_id == _selfId;
    // Compares the radius as it is in the frame, not in pixels, so zooming does not turn a pooled
    // ball into a big one. Trail and halos are drawn for big balls only.
    if (object.r < _giantMinRadius) {
        if (own) {
            if (SelfBallNode* node = _selfPool.take()) {
                drawSelf(object, look, node, speed, position, radius);
            }
        } else if (PlayerBallNode* node = _playerPool.take()) {
            drawOther(object, look, node, position, radius);
        }
        return;
    }
    GaintBallNode* node = takeGiant(object.id);
    if (!node) {
        return;
    }
    if (own) {
        // Asked once more, so the own big balls' shown direction eases twice per pass.
        const BallSpeedItem& ownSpeed = renderSpeed(object.id);
        drawPlayerBall(object, look, node, true, position, radius);
        drawIndicator(node->directionNode(), ownSpeed, position, radius, object.color);
    } else {
        drawOther(object, look, node, position, radius);
    }
    drawTrail(*node, speed, position, radius, look.trail, &_spareSystems);
    drawHalos(*node, speed, position, radius, look.halo, &_spareSystems);
}

// Looks for a node in the order: already drawn this pass, kept under the same id, parked longest,
// newly created. Null only when creation fails.
GaintBallNode* BallRenderer::takeGiant(std::uint32_t id) {
    // A frame may hold one id twice; both draws go to one node, so none is left unowned.
    CCSafeObject<GaintBallNode>& node = _giantBalls[id];
    if (node) {
        return node.get();
    }
    if (reuseKept(id, node)) {
        // The id is in use again, so its node must no longer be offered to other balls by
        // takeOldest. Balls drawn in the last pass come through here too, although they were not
        // parked.
        _keptGiants.unpark(id);
        return node.get();
    }
    // The id's own node is not kept, so one kept for an id gone longest serves it: its
    // particle systems went at end(), and the new ball's come afresh.
    if (const std::optional<std::uint32_t> oldest = _keptGiants.takeOldest()) {
        if (reuseKept(*oldest, node)) {
            return node.get();
        }
    }
    node = GaintBallNode::create();
    if (!node) {
        // The lookup above has already inserted an empty entry; left in place, it would be
        // dereferenced by the next reset.
        _giantBalls.erase(id);
        return nullptr;
    }
    if (_giantParent) {
        _giantParent->addChild(node.get());
    }
    return node.get();
}

// Moves the node out of _prevGiantBalls, so that a node belongs to one map at a time and end does
// not park a ball that was drawn. On failure `node` is unchanged.
bool BallRenderer::reuseKept(std::uint32_t keptId, CCSafeObject<GaintBallNode>& node) {
    const auto kept = _prevGiantBalls.find(keptId);
    if (kept == _prevGiantBalls.end()) {
        return false;
    }
    node = std::move(kept->second);
    _prevGiantBalls.erase(keptId);
    return true;
}

void BallRenderer::dropGiant(std::uint32_t id) {
    const auto kept = _prevGiantBalls.find(id);
    if (kept == _prevGiantBalls.end()) {
        return;
    }
    // Erasing the entry alone would leave the node a child of its parent.
    kept->second->removeFromParent();
    _prevGiantBalls.erase(id);
}

void BallRenderer::drawGhost(PlayerBallNode* node, const engine::Vec2& position, double radius) {
    raise(node);
    showScaled(node->skinSprite(), _frames.ghost(), 2 * radius, position);
}

void BallRenderer::drawPlayerBall(const game::map_object& object, const PlayerLookCache::Look& look,
                                  PlayerBallNode* node, bool own, const engine::Vec2& position,
                                  double radius) {
    raise(node);
    engine::SpriteFrame* frame = look.skinned ? look.skin.get() : _frames.color(object.color);
    // A missing picture still shows the name; a picture without width shows nothing.
    if (showScaled(node->skinSprite(), frame, 2 * radius, position) == Shown::Tiny ||
        !(radius > _nameMinRadius)) {
        return;
    }
    engine::Label* name = node->nameLabel();
    name->setVisible(true);
    name->setTextColor(_nameColor);
    name->enableOutline(own ? _selfOutlineColor : _otherOutlineColor, _outlineWidth);
    // The text must be set before the width is read for the scale.
    name->setString(look.name);
    // A radius of 150 over a label 50 wide gives 1.2; 60 over 80 gives 0.3, which is lifted to
    // 0.6. The upper limit is applied last, so it wins if it is set below 0.6. A positive radius
    // over a label of zero width gives infinity and ends at the upper limit.
    const double scale = radius / name->getContentSize().width * 0.4;
    name->setScale(static_cast<float>(std::min(std::max(scale, 0.6), _nameMaxScale)));
    // A skinned ball's name sits above it, a colour ball's on it.
    name->setPosition(look.skinned
                          ? engine::Vec2(position.x, static_cast<float>(position.y + 1.2 * radius))
                          : position);
}

void BallRenderer::drawOther(const game::map_object& object, const PlayerLookCache::Look& look,
                             PlayerBallNode* node, const engine::Vec2& position, double radius) {
    drawPlayerBall(object, look, node, false, position, radius);
}

void BallRenderer::drawSelf(const game::map_object& object, const PlayerLookCache::Look& look,
                            SelfBallNode* node, const BallSpeedItem& speed,
                            const engine::Vec2& position, double radius) {
    drawPlayerBall(object, look, node, true, position, radius);
    drawIndicator(node->directionNode(), speed, position, radius, object.color);
}

void BallRenderer::drawIndicator(engine::DrawNode*, const BallSpeedItem&, const engine::Vec2&,
                                 double, std::uint32_t) {}

void BallRenderer::drawEffects(const game::map_object&, GaintBallNode* node,
                               const BallSpeedItem& speed, const engine::Vec2& position,
                               double radius, const game::player_skin* skins) {
    // Unlike drawPlayer, which passes the effects its look already holds, this finds them by skin
    // name on each call and hands over no spare systems. An empty name is not looked up.
    if (!node || !skins) {
        return;
    }
    const ParticleEffectManager& effects = ISingleton<ParticleEffectManager>::instance();
    drawTrail(*node, speed, position, radius,
              skins->trail.empty() ? nullptr : effects.getTrail(skins->trail), nullptr);
    drawHalos(*node, speed, position, radius,
              skins->halo.empty() ? nullptr : effects.getHalo(skins->halo), nullptr);
}

void BallRenderer::drawTrail(GaintBallNode& node, const BallSpeedItem& speed,
                             const engine::Vec2& position, double radius,
                             const ParticleTrailItem* trail, SpareParticleSystems* spares) {
    if (trail) {
        node.showLayers(GaintBallNode::Effect::Trail, trail->layers, position, radius, speed,
                        spares);
    }
}

void BallRenderer::drawHalos(GaintBallNode& node, const BallSpeedItem& speed,
                             const engine::Vec2& position, double radius,
                             const ParticleHaloItem* halo, SpareParticleSystems* spares) {
    if (!halo) {
        return;
    }
    node.showLayers(GaintBallNode::Effect::FrontHalos, halo->frontLayers, position, radius, speed,
                    spares);
    node.showLayers(GaintBallNode::Effect::BackHalos, halo->backLayers, position, radius, speed,
                    spares);
}

void BallRenderer::updateBallVaryColor(GaintBallNode* node) {
    if (node) {
        node->recolorParticles();
    }
}

void BallRenderer::drawTeamMate(const game::teammate_info& teammate) {
    // Coordinates that are not finite would spoil the position, angle and rotation computed below.
    if (!std::isfinite(teammate.x) || !std::isfinite(teammate.y)) {
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (isTiny(visible.width) || isTiny(visible.height)) {
        return;
    }
    const engine::Vec2 position = positionOf(teammate.x, teammate.y);
    // A teammate on screen, its very edge included, needs no mark. Past this test the offset
    // reaches beyond half the screen on at least one axis, so it is never zero.
    if (position.x >= 0 && position.x <= visible.width && position.y >= 0 &&
        position.y <= visible.height) {
        return;
    }
    const float inset = visible.height * GameConfig::instance().teammateArrowRatio;
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    const engine::Vec2 offset = position - centre;
    const float angle = angleOf(offset);
    // Once per process, from the first screen seen.
    static const CornerAngles corners = cornerAnglesOf(centre);
    engine::Sprite* mark = _teammatePool.take();
    if (!mark || !BattleSkinFrames::show(mark, _frames.teammate())) {
        return;
    }
    mark->setPosition(edgePoint(visible, centre, offset, angle, inset, corners));
    const float width = mark->getContentSize().width;
    if (isTiny(width)) {
        return;
    }
    // Half the mark's width then equals the inset: a height of 600 with a ratio of 0.05 gives an
    // inset of 30 and a mark 60 wide.
    mark->setScale(2 * inset / width);
    // The engine turns clockwise: the icon turns toward the teammate.
    mark->setRotation(360 - angle * kDegreesPerRadian);
    mark->setVisible(true);
}

// Must follow the last draw call, because a big ball still in _prevGiantBalls is taken as gone.
// Its particle systems go to the spares for other balls, and the emptied node waits under its id
// for takeGiant.
void BallRenderer::end() {
    for (const std::uint32_t id : _lastGiantIds) {
        const auto left = _prevGiantBalls.find(id);
        if (left == _prevGiantBalls.end()) {
            continue;
        }
        left->second->removeParticles(&_spareSystems);
        left->second->reset();
        // Parking one id can push another out; that one's node is then removed for good, which
        // keeps the map in step with the parked ids.
        if (const std::optional<std::uint32_t> leaving = _keptGiants.park(id)) {
            dropGiant(*leaving);
        }
    }
    _lastGiantIds.clear();
}
