/*
 * Drives the battle view with hand-made world syncs and checks the nodes and draw commands that
 * result. A test queues syncs in the snapshot cache, starts the battle and opens the scene;
 * stepping the engine then runs the tick, which advances the cache, and the view draws what the
 * cache shows. The cache, the game status and the coordinate converter belong to the fixture and
 * are shared with the view, so a test can change them between frames. Beyond positions and
 * stacking, the tests cover what carries over between frames and views: the shared background, the
 * last picture after a battle, and the reuse of nodes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Data/BallSpeedManager.h"
#include "Data/CoordinateConverter.h"
#include "Data/FrameCacheManager.h"
#include "Data/GameConfig.h"
#include "Data/GameStatus.h"
#include "Data/PlayerInfoManager.h"
#include "UI/BallNode.h"
#include "UI/WorldLayer.h"
#include "UI/WorldScene.h"
#include "engine/DrawNode.h"
#include "engine/Layer.h"
#include "engine/ReleasePool.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/MapSyncBuilder.h"
#include "support/NodeCreations.h"

namespace {

using Sync = MapSyncBuilder;

// The view learns this id through `selfId`. Balls added with it as owner are the player's own, and
// 9 serves as some other player.
constexpr std::uint32_t kSelf = 7;
constexpr float kFrame = 1.0f / 60;
// A camera of the same 852 by 640 shows one pixel per world unit, and the screen centre is (426,
// 320). Most expected positions below rest on these two facts.
const engine::Size kVisible(852, 640);
const engine::Size kWorld(6000, 4000);

// The default view and nothing in it.
Sync emptyWorld(std::uint64_t time) { return Sync(time); }

// A battle view over a snapshot cache, game status and players of the test's own; the hub's
// tick is a spy that also plays the cache's clock, as the hub's does.
class WorldLayerTest : public EngineFixture {
protected:
    // The engine must be up before the sprite frames can be loaded. The status calls leave the
    // game in its preparing phase, so no battle runs until a test calls startBattle().
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
        cache_.onAppEnterForeground();
        cache_.setWorldSize(kWorld);
        status_.onClientStartGame();
        status_.onServerNewGame();
    }
    void TearDown() override {
        // The frame cache is a singleton, so the frames are removed here, while the engine is
        // still up, to keep them from reaching the next test.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }

    // Hands out bare pointers to the fixture's members, and the tick lambda captures the fixture.
    // A scene made from these sources must therefore not run a frame after the fixture is gone.
    WorldLayer::Sources sources() {
        WorldLayer::Sources sources;
        sources.frames = &cache_;
        sources.status = &status_;
        sources.geometry = &geometry_;
        sources.balls = {&players_, &speeds_, {}};
        sources.tick = [this](float dt) {
            // The step is recorded before the cache advances, so `ticks_` holds the time steps in
            // the order the view passed them on.
            ticks_.push_back(dt);
            cache_.getIntermediateFrame(dt);
        };
        sources.selfId = [] { return kSelf; };
        return sources;
    }

    WorldScene* openScene() {
        WorldScene* scene = WorldScene::create(sources());
        this->scene()->addChild(scene);
        return scene;
    }

    // The same world twice, 100 ms apart: the clock then shows exactly these objects.
    // `worldAt` builds the world's sync at a time.
    template <class WorldAt>
    void queueWorld(const WorldAt& worldAt) {
        // Both snapshots hold the same objects at the same places, so a picture blended between
        // them at any moment has the same positions. The expected coordinates then do not depend
        // on where the clock stands.
        cache_.onFrameData(worldAt(1000), false);
        cache_.onFrameData(worldAt(1100), false);
    }

    void startBattle() { status_.prepareBattle(1.0f); }

    // The reference points into the node's own command list, which a later frame may rewrite. Copy
    // what has to outlast a step, as the out-of-battle test does with the border's points.
    static const engine::DrawNode::Command& onlyCommand(const engine::DrawNode& node) {
        EXPECT_EQ(node.getCommands().size(), 1u);
        return node.getCommands().front();
    }

    // Must stay declared before the cache and the ball speeds. Members are built in declaration
    // order, and both of those take this converter in their constructors.
    CoordinateConverter geometry_{kVisible};
    FrameCacheManager cache_{kVisible, geometry_};
    GameStatus status_;
    PlayerInfoManager players_;
    BallSpeedManager speeds_{geometry_};
    std::vector<float> ticks_;
    LogCapture quiet_;
};

// The order of the children is the drawing order, from the bottom up. Comparing whole lists also
// catches an extra child, which a check of single positions would miss.
TEST_F(WorldLayerTest, TheSceneStacksTheWorldAnEmptyLayerAndTheControls) {
    WorldScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    const std::vector<engine::Node*> layers = {scene->worldLayer(), scene->emptyLayer(),
                                               scene->interactLayer()};
    EXPECT_EQ(scene->getChildren(), layers);
    WorldLayer* world = scene->worldLayer();
    std::vector<engine::Node*> expected = {world->backgroundNode()};
    for (const auto key :
         {WorldLayer::Border, WorldLayer::Snacks, WorldLayer::Balls, WorldLayer::Teammates}) {
        const engine::DrawNode* drawNode = world->entity(key).drawNode;
        // The entity is reached through a const view while the child list holds plain pointers.
        // The cast only makes the two comparable; the node is not changed.
        expected.push_back(const_cast<engine::DrawNode*>(drawNode));
        EXPECT_EQ(drawNode->getLineWidth(), 2);
    }
    EXPECT_EQ(world->getChildren(), expected);

    // Leaves out a single source, the snapshot cache, and keeps the rest, so the null scene can be
    // put down to that one pointer.
    WorldLayer::Sources missing = sources();
    missing.frames = nullptr;
    EXPECT_EQ(WorldScene::create(missing), nullptr);
}

TEST_F(WorldLayerTest, ARenderEntityWithoutAParentAsserts) {
    LogCapture capture;
    WorldLayer::BallRenderEntity entity(geometry_);
    // The failed assertion is logged and does not stop the call, which goes on to make its draw
    // node even without a parent.
    entity.create(nullptr);
    EXPECT_TRUE(capture.contains(
        "Assert failed: parent is nullptr in WorldLayer::BallRenderEntity::create()"));
    EXPECT_NE(entity.drawNode, nullptr);
}

TEST_F(WorldLayerTest, TheBorderAndBackgroundStartAtTheWorldOriginOnScreen) {
    // The camera at the world's lower-left corner: the origin at the screen's centre.
    queueWorld([](std::uint64_t time) { return Sync(time).view(0, 0, 852, 640); });
    startBattle();
    WorldScene* scene = openScene();
    step(kFrame);

    const WorldLayer* world = scene->worldLayer();
    // The camera centre is the world origin and the scale is 1, so the origin lands at half of 852
    // by 640.
    const engine::Vec2 origin = geometry_.physical2pixel({0, 0}, false);
    EXPECT_EQ(origin, engine::Vec2(426, 320));
    const engine::DrawNode::Command& border =
        onlyCommand(*world->entity(WorldLayer::Border).drawNode);
    EXPECT_EQ(border.kind, engine::DrawNode::Command::Kind::RECT);
    EXPECT_EQ(border.points[0], origin);
    // The far corner is the origin's pixel plus the world's size: 426 + 6000 and 320 + 4000.
    EXPECT_EQ(border.points[1], engine::Vec2(6426, 4320));
    EXPECT_EQ(border.borderColor, GameConfig::instance().worldBorderColor);

    engine::Sprite* background = WorldLayer::backgroundSprite();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getParent(), world->backgroundNode());
    EXPECT_EQ(background->getPosition(), origin);
    // The sprite is pinned to the world origin a tenth of the way in, so it also reaches beyond
    // the lower and left borders. At this scale it is 29999 / 2.5, about 12000 pixels wide, of
    // which some 1200 lie left of the origin and 10800 right of it, past the world's 6000.
    EXPECT_EQ(background->getAnchorPoint(), engine::Vec2(0.1f, 0.1f));
    EXPECT_EQ(background->getTextureRect(), engine::Rect(0, 0, 29999, 29999));
    EXPECT_FLOAT_EQ(background->getScaleX(), 1 / 2.5f);
    EXPECT_FLOAT_EQ(background->getScaleY(), 1 / 2.5f);
    const engine::Texture2D::TexParams& parameters = background->getTexture()->getTexParameters();
    EXPECT_EQ(parameters.minFilter, engine::Texture2D::Filter::LINEAR);
    EXPECT_EQ(parameters.magFilter, engine::Texture2D::Filter::LINEAR);
    // A texture rect that runs past the texture's edge needs a repeating wrap mode. Mirroring
    // makes neighbouring copies meet along equal edges, so no seam shows.
    EXPECT_EQ(parameters.wrapS, engine::Texture2D::Wrap::MIRRORED_REPEAT);
    EXPECT_EQ(parameters.wrapT, engine::Texture2D::Wrap::MIRRORED_REPEAT);
}

TEST_F(WorldLayerTest, TheBackgroundFollowsTheCameraAndTheScaleOfEveryFrame) {
    // 426 pixels across 213 world units: two pixels per unit.
    queueWorld([](std::uint64_t time) { return Sync(time).view(1000, 700, 426, 320); });
    startBattle();
    WorldScene* scene = openScene();
    step(kFrame);
    engine::Sprite* background = WorldLayer::backgroundSprite();
    // The camera sees 426 by 320 units around (1000, 700), so its lower-left corner is (787, 540).
    // The world origin lies that far outside, at two pixels per unit: (-1574, -1080).
    EXPECT_EQ(background->getPosition(), engine::Vec2(-2 * (1000 - 213), -2 * (700 - 160)));
    EXPECT_FLOAT_EQ(background->getScaleX(), 2 / 2.5f);
    const engine::DrawNode::Command& border =
        onlyCommand(*scene->worldLayer()->entity(WorldLayer::Border).drawNode);
    // The border's first corner and the background's anchor are the same world point. If they
    // differed, the picture would slide against the border as the camera moves.
    EXPECT_EQ(border.points[0], background->getPosition());
}

TEST_F(WorldLayerTest, AnEmptyFrameStillDrawsTheBorderAndTheBackground) {
    queueWorld(emptyWorld);
    startBattle();
    WorldScene* scene = openScene();
    step(kFrame, 3);
    const WorldLayer* world = scene->worldLayer();
    // Three frames were drawn, yet there is one command: the border of the previous frame is
    // cleared before the next is added.
    EXPECT_EQ(world->entity(WorldLayer::Border).drawNode->getCommands().size(), 1u);
    ASSERT_NE(WorldLayer::backgroundSprite(), nullptr);
    EXPECT_EQ(WorldLayer::backgroundSprite()->getParent(), world->backgroundNode());
    EXPECT_EQ(world->entity(WorldLayer::Balls).drawNode->getChildrenCount(), 0u);
}

TEST_F(WorldLayerTest, ASecondBattleViewAdoptsTheSameBackground) {
    queueWorld(emptyWorld);
    startBattle();
    WorldScene* first = openScene();
    step(kFrame);
    engine::Sprite* background = WorldLayer::backgroundSprite();
    ASSERT_NE(background, nullptr);

    // The screen switcher drops the first view and puts the next in its place.
    first->removeFromParent();
    WorldScene* second = openScene();
    step(kFrame, 2);
    // The sprite outlives the view that first showed it. The second view takes the same object as
    // its child instead of making another, which is why its parent has changed.
    EXPECT_EQ(WorldLayer::backgroundSprite(), background);
    EXPECT_EQ(background->getParent(), second->worldLayer()->backgroundNode());
}

TEST_F(WorldLayerTest, SmallerBallsLieUnderLargerOnesWhateverTheirKind) {
    // The ids and the order of adding do not follow the sizes. With radii 30, 10, 20 and 15, only
    // sorting by size gives the order expected below.
    queueWorld([](std::uint64_t time) {
        return Sync(time)
            .add(1, Sync::kVirus, 200, 200, 30)
            .add(2, Sync::kBall, 210, 200, 10, 9)
            .add(3, Sync::kWeight, 220, 200, 20, 9)
            .add(4, Sync::kBall, 230, 200, 15, kSelf);
    });
    startBattle();
    WorldScene* scene = openScene();
    step(kFrame);
    const engine::DrawNode* balls = scene->worldLayer()->entity(WorldLayer::Balls).drawNode;
    ASSERT_EQ(balls->getChildrenCount(), 4u);
    std::vector<float> diameters;
    for (const engine::Node* node : balls->getChildren()) {
        // The cast is unchecked and relies on the children of this draw node being BallNode
        // objects. The width on screen is the content width times the scale, since the content
        // size leaves the scale out.
        const engine::Sprite* skin = static_cast<const BallNode*>(node)->skinSprite();
        diameters.push_back(skin->getScale() * skin->getContentSize().width);
    }
    // Bottom to top; the player balls and the weight at 2 r, the virus at 2.2 r.
    EXPECT_EQ(diameters, (std::vector<float>{20, 30, 40, 66}));
}

TEST_F(WorldLayerTest, PelletsLieInPoolOrderUnderEveryBall) {
    queueWorld([](std::uint64_t time) {
        return Sync(time)
            .add(5, Sync::kSnack, 100, 100, 3)
            .add(6, Sync::kSnack, 120, 100, 3)
            .add(1, Sync::kBall, 110, 100, 5, 9);
    });
    startBattle();
    WorldScene* scene = openScene();
    step(kFrame);
    const WorldLayer* layer = scene->worldLayer();
    const engine::DrawNode* snacks = layer->entity(WorldLayer::Snacks).drawNode;
    ASSERT_EQ(snacks->getChildrenCount(), 2u);
    for (const engine::Node* pellet : snacks->getChildren()) {
        // With the same z-order on both pellets, their place among the children alone decides
        // which one lies on top.
        EXPECT_EQ(pellet->getLocalZOrder(), 0);
        EXPECT_TRUE(pellet->isVisible());
    }
    // The default camera is centred on (500, 500) at scale 1, which puts the first pellet at (26,
    // -80). That is below the screen's lower edge, yet the pellet still counts as visible.
    EXPECT_EQ(snacks->getChildren()[0]->getPosition(),
              engine::Vec2(100 - 500 + 426, 100 - 500 + 320));
    const auto& children = layer->getChildren();
    // Compares places in the layer's child list: the pellets' node comes before the balls' node
    // and is drawn under it, whatever the size of a pellet or a ball.
    EXPECT_LT(
        std::find(children.begin(), children.end(), snacks),
        std::find(children.begin(), children.end(), layer->entity(WorldLayer::Balls).drawNode));
}

TEST_F(WorldLayerTest, OutOfBattleTheHubTicksAndTheLastPictureStays) {
    queueWorld([](std::uint64_t time) { return Sync(time).add(1, Sync::kVirus, 500, 500, 30); });
    startBattle();
    WorldScene* scene = openScene();
    step(kFrame);
    const WorldLayer* world = scene->worldLayer();
    // A copy, not a reference, so that it still holds the old corners if the border were drawn
    // again.
    const engine::DrawNode::PointList border =
        onlyCommand(*world->entity(WorldLayer::Border).drawNode).points;
    const engine::Node* virus = world->entity(WorldLayer::Balls).drawNode->getChildren().at(0);
    ASSERT_TRUE(virus->isVisible());

    struct Phase {
        const char* label;
        void (GameStatus::*enter)();
    };
    // The order matters: the status is not reset between cases, so each phase is entered from the
    // one before it.
    const Phase phases[] = {{"ended", &GameStatus::onServerEndGame},
                            {"no game", &GameStatus::onClientEndGame},
                            {"preparing", &GameStatus::onServerNewGame}};
    // Were the view drawn again, the border would move and the virus go.
    cache_.onFrameData(Sync(1200).view(900, 500, 852, 640).remove(1), false);
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.label);
        (status_.*phase.enter)();
        // Emptied for each phase, so the comparison below expects exactly three ticks, one per
        // frame and with the frame's time unchanged.
        ticks_.clear();
        step(kFrame, 3);
        EXPECT_EQ(ticks_, std::vector<float>(3, kFrame));
        EXPECT_EQ(onlyCommand(*world->entity(WorldLayer::Border).drawNode).points, border);
        EXPECT_TRUE(virus->isVisible());
    }
}

TEST_F(WorldLayerTest, TheLayerTicksOnlyWhileOnStage) {
    WorldScene* scene = openScene();
    step(kFrame, 2);
    EXPECT_EQ(ticks_.size(), 2u);
    // The extra reference keeps the scene alive once its parent lets go. The missing ticks then
    // come from being off stage and not from the scene being destroyed. The release() at the end
    // gives the reference back.
    scene->retain();
    scene->removeFromParent();
    step(kFrame, 2);
    EXPECT_EQ(ticks_.size(), 2u);
    scene->release();
}

TEST_F(WorldLayerTest, TeammatesInViewGetNoMarkAndOthersOneAtTheEdge) {
    const auto withTeammates = [](std::uint64_t time) {
        // The camera covers x from 0 to 852 and y from 0 to 640. The teammate at (1, 2) is just
        // inside and gets no mark; the one at x -2000 is far to the left, level with the camera's
        // centre.
        return Sync(time).view(426, 320, 852, 640).teammate(1, 2).teammate(-2000, 320);
    };
    queueWorld(withTeammates);
    startBattle();
    WorldScene* scene = openScene();
    step(kFrame);
    const engine::DrawNode* marks = scene->worldLayer()->entity(WorldLayer::Teammates).drawNode;
    ASSERT_EQ(marks->getChildrenCount(), 1u);
    const engine::Node* mark = marks->getChildren()[0];
    EXPECT_TRUE(mark->isVisible());
    // The gap to the left edge is 3% of the visible height, not of the width: 0.03 * 640 = 19.2
    // pixels. The mark stays at y 320 because the teammate is at the height of the camera.
    EXPECT_NEAR(mark->getPositionX(), 0.03f * 640, 1e-4);
    EXPECT_NEAR(mark->getPositionY(), 320, 1e-4);
}

TEST_F(WorldLayerTest, ASteadyBattleMakesNoNodeOverAHundredFrames) {
    players_.setSelfInfo(game::player_info{kSelf, "Me", 0, {}});
    std::uint64_t time = 1000;
    // Every call moves the time on by 20 ms, so the syncs have to be made and queued in order, one
    // per frame.
    const auto syncAt = [&](float shift) {
        Sync sync(time);
        time += 20;
        // The camera shifts by the same amount as the objects. All of them stay in view at the
        // same place on screen, so no node is needed for something newly seen.
        sync.view(500 + shift, 500, 852, 640);
        for (std::uint32_t i = 0; i < 100; ++i) {
            sync.add(i + 1, Sync::kSnack, 100 + 8.0f * i + shift, 300, 3);
        }
        for (std::uint32_t i = 0; i < 30; ++i) {
            // Of the thirty, ten are viruses and twenty are balls. Their ids run from 200 to 229,
            // clear of the pellets' 1 to 100, and stay the same from sync to sync, so the view
            // keeps meeting known objects.
            sync.add(200 + i, i % 3 == 0 ? Sync::kVirus : Sync::kBall, 150 + 20.0f * i + shift, 400,
                     5 + 3.0f * i, i % 2 == 0 ? kSelf : 9);
        }
        sync.teammates(2);
        return sync;
    };
    startBattle();
    openScene();
    // Past the first second, in which the head-up display makes its texts once.
    for (int frame = 0; frame < 70; ++frame) {
        cache_.onFrameData(syncAt(static_cast<float>(frame)), false);
        step(kFrame);
    }
    // Counting starts after 70 frames, about 1.17 seconds, when the nodes for this fixed set of
    // objects have been made.
    const NodeCreations creations;
    for (int frame = 70; frame < 170; ++frame) {
        cache_.onFrameData(syncAt(static_cast<float>(frame)), false);
        step(kFrame);
    }
    // Exactly zero, not merely few: over the hundred counted frames the view has to draw with the
    // nodes it already has.
    EXPECT_EQ(creations.made(), 0u);
}

}  // namespace
