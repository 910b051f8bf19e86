/*
 * Drives one battle view: each scheduled update runs the tick and then, in battle, one render pass
 * over a locked snapshot. The pass first hands the snapshot to the shared coordinate converter,
 * because the border and background positions are converted through it. It then resets all four
 * render entities, so every drawing node starts empty, and fills them from the snapshot. The
 * entities are made once in init and reused by every pass, while the background sprite is shared
 * by successive views through a static holder.
 */
#include "UI/WorldLayer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "Data/CoordinateConverter.h"
#include "Data/DataManager.h"
#include "Data/FrameCacheManager.h"
#include "Data/GameConfig.h"
#include "Data/GameStatus.h"
#include "Util/CCSafeObject.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

constexpr const char* kBackgroundPicture = "res/skin_bg.png";
// 29,999 texels on each axis, mirrored: the picture repeats over the whole world.
const engine::Rect kBackgroundRect(0, 0, 29999, 29999);
// The anchor puts the world's origin a tenth of the way into the picture: 2,999.9 texels, or about
// 1,200 world units, so the picture also covers ground beyond the left and lower borders.
const engine::Vec2 kBackgroundAnchor(0.1f, 0.1f);
// One texel covers 0.4 world units.
constexpr float kBackgroundTexelsPerScale = 2.5f;
// Creation follows this order, and so does stacking, since siblings added later are drawn above
// earlier ones.
constexpr WorldLayer::EntityKey kEntityKeys[] = {WorldLayer::Border, WorldLayer::Snacks,
                                                 WorldLayer::Balls, WorldLayer::Teammates};

// The static holder keeps its own reference, so the sprite outlives the layer it was last shown
// in.
CCSafeObject<engine::Sprite>& heldBackground() {
    static CCSafeObject<engine::Sprite> sprite;
    return sprite;
}

engine::Sprite* makeBackground() {
    engine::Sprite* sprite = engine::Sprite::create(kBackgroundPicture);
    if (!sprite) {
        return nullptr;
    }
    engine::Texture2D::TexParams parameters;
    parameters.minFilter = engine::Texture2D::Filter::LINEAR;
    parameters.magFilter = engine::Texture2D::Filter::LINEAR;
    // The texture rectangle is far larger than the picture, so coordinates run past its edge;
    // mirroring makes neighbouring copies meet without a seam.
    parameters.wrapS = engine::Texture2D::Wrap::MIRRORED_REPEAT;
    parameters.wrapT = engine::Texture2D::Wrap::MIRRORED_REPEAT;
    sprite->getTexture()->setTexParameters(parameters);
    sprite->setTextureRect(kBackgroundRect);
    sprite->setAnchorPoint(kBackgroundAnchor);
    return sprite;
}

}  // namespace

// The parent keeps the drawing node alive; the entity and its renderer hold plain pointers to it.
void WorldLayer::BallRenderEntity::create(engine::Node* parent) {
    ENGINE_ASSERT(parent != nullptr, "parent is nullptr in WorldLayer::BallRenderEntity::create()");
    drawNode = engine::DrawNode::create(2);
    if (parent) {
        parent->addChild(drawNode);
    }
    renderer.setDrawNode(drawNode);
}

void WorldLayer::BallRenderEntity::reset(const client::data_frame& frame, std::uint32_t selfId) {
    drawNode->clear();
    renderer.begin(frame, selfId);
}

// The pointers and the captured reference lead into singletons that live until exit, so a layer
// may keep them for its whole life.
WorldLayer::Sources WorldLayer::hubSources() {
    DataManager& hub = ISingleton<DataManager>::instance();
    Sources sources;
    sources.frames = &hub._frameCacheManager;
    sources.status = &hub._gameStatus;
    sources.geometry = &ISingleton<CoordinateConverter>::instance();
    sources.balls = {&hub._playerInfoManager, &hub._ballSpeedManager,
                     [&hub](std::uint32_t id) { return hub.getPlayerName(id); }};
    sources.tick = [&hub](float dt) { hub.onInterval(dt); };
    sources.selfId = [&hub] { return hub.getSelfId(); };
    return sources;
}

WorldLayer::WorldLayer(Sources sources) : _sources(std::move(sources)) {}

// The three pointers are used unchecked later, so they are required here; tick and selfId may be
// empty and are tested before each call.
WorldLayer* WorldLayer::create(Sources sources) {
    if (!sources.frames || !sources.status || !sources.geometry) {
        return nullptr;
    }
    auto* layer = new (std::nothrow) WorldLayer(std::move(sources));
    return engine::finishCreate(layer, layer && layer->init());
}

bool WorldLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    // Added before the entities' drawing nodes, so the background lies beneath everything drawn.
    _backgroundNode = engine::Node::create();
    addChild(_backgroundNode);
    for (const EntityKey key : kEntityKeys) {
        auto entity = std::make_unique<BallRenderEntity>(*_sources.geometry);
        entity->create(this);
        _renderEntities[key] = std::move(entity);
    }
    renderEntity(Balls).renderer.setSources(_sources.balls);
    return true;
}

// The lookup is not checked: it holds only after init has filled the table, and only for the keys
// in kEntityKeys.
const WorldLayer::BallRenderEntity& WorldLayer::entity(EntityKey key) const {
    return *_renderEntities.find(key)->second;
}

WorldLayer::BallRenderEntity& WorldLayer::renderEntity(EntityKey key) {
    return *_renderEntities.find(key)->second;
}

engine::Sprite* WorldLayer::backgroundSprite() { return heldBackground().get(); }

void WorldLayer::onEnter() {
    BaseLayer::onEnter();
    scheduleUpdate();
}

void WorldLayer::onExit() {
    unscheduleUpdate();
    BaseLayer::onExit();
}

void WorldLayer::update(float dt) {
    // Ticking before the status is read lets a status change made by the tick take effect in this
    // same frame.
    if (_sources.tick) {
        _sources.tick(dt);
    }
    if (_sources.status->inBattle()) {
        RenderUpdate();
    }
}

void WorldLayer::RenderUpdate() {
    // The reader must stay in scope until the end of the pass, since frame refers to the snapshot
    // it guards.
    const FrameCacheManager::Reader reader(*_sources.frames);
    const client::data_frame& frame = reader.frame();
    _sources.geometry->onDataUpdated(frame, reader.worldSize());
    const std::uint32_t selfId = _sources.selfId ? _sources.selfId() : 0;
    for (const EntityKey key : kEntityKeys) {
        renderEntity(key).reset(frame, selfId);
    }
    drawBorder(reader.worldSize());
    placeBackground(frame);
    BallRenderer& snacks = renderEntity(Snacks).renderer;
    for (const auto& [id, snack] : frame.snacks) {
        snacks.drawSnack(snack);
    }
    drawBalls(frame);
    BallRenderer& teammates = renderEntity(Teammates).renderer;
    for (const game::teammate_info& teammate : frame.teammates) {
        teammates.drawTeamMate(teammate);
    }
    renderEntity(Balls).renderer.end();
}

void WorldLayer::drawBorder(const engine::Size& world) {
    const CoordinateConverter& geometry = *_sources.geometry;
    renderEntity(Border).drawNode->drawRect(
        engine::Vec2(geometry.physical2pixelx(0), geometry.physical2pixely(0)),
        engine::Vec2(geometry.physical2pixelx(world.width), geometry.physical2pixely(world.height)),
        GameConfig::instance().worldBorderColor);
}

// The flag belongs to the layer and the sprite to the process: after a failed load this layer
// stops trying, but the next one tries once more.
void WorldLayer::placeBackground(const client::data_frame& frame) {
    CCSafeObject<engine::Sprite>& background = heldBackground();
    if (!background && !_backgroundLooked) {
        _backgroundLooked = true;
        background = makeBackground();
    }
    if (!background) {
        return;
    }
    // The sprite joins this view even when a view before it is still on its way out.
    if (background->getParent() != _backgroundNode) {
        // No cleanup is asked for because the sprite is only moving; the static holder's reference
        // keeps it alive while it has no parent.
        background->removeFromParentAndCleanup(false);
        _backgroundNode->addChild(background.get());
    }
    const CoordinateConverter& geometry = *_sources.geometry;
    background->setPosition(geometry.physical2pixelx(0), geometry.physical2pixely(0));
    // With a frame scale of 0.5 the sprite is scaled by 0.2, so one texel covers 0.2 pixels, which
    // is 0.4 world units at that scale.
    background->setScale(frame.scale_x / kBackgroundTexelsPerScale,
                         frame.scale_y / kBackgroundTexelsPerScale);
}

// Collects pointers into the snapshot instead of copying the balls, so they are valid only during
// the pass that gathered them and the list is rebuilt each time. Balls of equal radius have no
// fixed order among themselves, as the sort is not stable.
void WorldLayer::drawBalls(const client::data_frame& frame) {
    _balls.clear();
    for (const auto* objects :
         {&frame.weights, &frame.other_balls, &frame.self_balls, &frame.viruses}) {
        for (const auto& [id, object] : *objects) {
            _balls.push_back(&object);
        }
    }
    // Each ball drawn lies above the one before: smaller balls go under larger ones.
    std::sort(_balls.begin(), _balls.end(),
              [](const game::map_object* a, const game::map_object* b) { return a->r < b->r; });
    BallRenderer& balls = renderEntity(Balls).renderer;
    for (const game::map_object* ball : _balls) {
        balls.drawBall(*ball);
    }
}
