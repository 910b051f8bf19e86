/*
 * Feeds hand-made map objects to a BallRenderer and checks the nodes, sprites, labels and particle
 * systems it leaves under a draw node. The fixture wires players, speeds, geometry and renderer
 * together, and its pass() brackets a list of balls between begin and end. Small balls land in
 * pools whose slots are taken in draw order, while big ones live in a map by ball id and move to a
 * second map when a pass does not draw them. Many tests run several passes over one renderer,
 * because reused nodes and particle systems must show nothing of their earlier use. Static calls
 * such as drawEffects and showLayers are also tried directly on a node, without a pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Data/BallSpeedItem.h"
#include "Data/BallSpeedManager.h"
#include "Data/CoordinateConverter.h"
#include "Data/PlayerInfoManager.h"
#include "UI/BallRenderer.h"
#include "UI/ParticleItem.h"
#include "UI/PlayerBallNode.h"
#include "UI/SelfBallNode.h"
#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "Util/Random48.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/ReleasePool.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/AllocationCounter.h"
#include "support/CameraFrame.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/NodeCreations.h"

namespace {

// The owner id that the tests hand to begin() as the local player. Small balls of this owner go to
// the self pool instead of the player pool.
constexpr std::uint32_t kSelf = 7;
constexpr std::uint32_t kBall = 1;
constexpr std::uint32_t kVirus = 2;
constexpr std::uint32_t kSnack = 3;
constexpr std::uint32_t kWeight = 4;
// The default colour of object(). A ball or weight without a skin of its own shows
// skin_random_0003.png for it, which several tests rely on.
constexpr std::uint32_t kRed = 0xFF0000FFu;
const engine::Size kVisible(852, 640);

// The parameters are ordered for short calls, not as the struct has them: the owner comes last but
// one here and second in map_object. The brace list below must follow the struct's order, since a
// swap of two ids would still compile.
game::map_object object(std::uint32_t id, std::uint32_t type, float x, float y, float r,
                        std::uint32_t player = 0, std::uint32_t color = kRed) {
    return game::map_object{id, player, type, color, x, y, r};
}

// The place is fixed at (300, 200), so tests can expect that point on screen. The default id of
// 100 makes repeated passes draw the same ball, and a big one is found in the giant map under 100.
game::map_object ballOf(std::uint32_t player, float r, std::uint32_t id = 100) {
    return object(id, kBall, 300, 200, r, player);
}

game::player_info playerNamed(std::uint32_t id, std::string name) {
    game::player_info info;
    info.id = id;
    info.name = std::move(name);
    return info;
}

// Tests compare the returned pointer with the sprite's frame, so they ask for the cached frame
// itself and not for one that looks alike.
engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Counts direct children and does not descend. The predicate is a plain function pointer, so a
// lambda passed here must capture nothing.
int childrenOfKind(const engine::Node& node, bool (*isKind)(const engine::Node*)) {
    int count = 0;
    for (const engine::Node* child : node.getChildren()) {
        count += isKind(child) ? 1 : 0;
    }
    return count;
}

// A node made in the pass still has its empty label up; one reused was hidden by the pass.
bool showsName(const engine::Label& label) {
    return label.isVisible() && !label.getString().empty();
}

bool isParticleSystem(const engine::Node* node) {
    return dynamic_cast<const engine::ParticleSystem*>(node) != nullptr;
}

// A layer with a 64 pixel texture at scale 1, so the description file is all that varies between
// test layers. An empty plist makes a layer that fills no slot.
ParticleItem haloLayer(const std::string& plist) {
    ParticleItem item;
    item.plist = plist;
    item.texture = "res/particle/Effect_0016.png";
    item.textureSize = 64;
    item.scale = 1;
    return item;
}

// Empty slots are skipped, so an index into the result is not a slot index: with slots 0 and 2
// filled, slot 2 comes back at index 1. Tests that care about the slot read the slots directly.
std::vector<const engine::ParticleSystem*> filled(const GaintBallNode::ParticleSlots& slots) {
    std::vector<const engine::ParticleSystem*> systems;
    for (const engine::ParticleSystem* system : slots) {
        if (system) {
            systems.push_back(system);
        }
    }
    return systems;
}

// The filled slots of a big ball: its trail, then its back and its front halos.
std::vector<const engine::ParticleSystem*> allFilled(const GaintBallNode& node) {
    std::vector<const engine::ParticleSystem*> systems;
    for (const GaintBallNode::ParticleSlots* slots :
         {&node.trail(), &node.backHalos(), &node.frontHalos()}) {
        const std::vector<const engine::ParticleSystem*> some = filled(*slots);
        systems.insert(systems.end(), some.begin(), some.end());
    }
    return systems;
}

// The balls renderer over a screen on which world and screen points coincide: the camera at
// the centre of an 852 x 640 view, one pixel per world unit, in a world too large to wrap.
class BallRendererTest : public EngineFixture {
protected:
    // The skin frames must be loaded before any drawing, as the tests look up the expected
    // pictures by name. The draw node must likewise be set before the first pass, because the
    // renderer hangs its nodes there.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
        // Half of 852 x 640 puts the camera at (426, 320). At one pixel per unit a ball at (300,
        // 200) is then shown at (300, 200), so tests can compare positions without converting
        // them.
        frame_ = cameraFrame({kVisible.width / 2, kVisible.height / 2}, 1, kVisible);
        frame_.map_scale = 1;
        geometry_.onDataUpdated(frame_, engine::Size(100000, 100000));
        drawNode_ = engine::DrawNode::create(2);
        scene()->addChild(drawNode_);
        renderer_.setDrawNode(drawNode_);
        // The empty third source is the name look-up callback. The test that counts look-ups
        // replaces it, and the others leave names to the player information.
        renderer_.setSources({&players_, &speeds_, {}});
    }
    void TearDown() override {
        // The caches are reached through shared instances that outlive a test, so they are emptied
        // here to keep one test's pictures out of the next. The base fixture was set up first and
        // is therefore taken down last.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        EngineFixture::TearDown();
    }

    // One pass of the balls renderer, drawing `balls` in order.
    void pass(const std::vector<game::map_object>& balls) {
        renderer_.begin(frame_, kSelf);
        for (const game::map_object& ball : balls) {
            renderer_.drawBall(ball);
        }
        renderer_.end();
    }

    // Serves for any player, not just the local one, although the call below stores it as self
    // info. Calling it again for an id replaces that player's name and effects, and makes the
    // renderer look names up afresh.
    void addPlayer(std::uint32_t id, const std::string& name, const std::string& skin = "",
                   const std::string& weight = "", const std::string& halo = "",
                   const std::string& trail = "") {
        game::player_info info = playerNamed(id, name);
        info.skin.name = skin;
        info.skin.weight = weight;
        info.skin.halo = halo;
        info.skin.trail = trail;
        players_.setSelfInfo(info);
    }

    // The one player-ball node of the last pass: pooled or big.
    const PlayerBallNode* shownPlayerBall() const {
        // Big balls are looked at first, then the local player's pool, then the other players'. It
        // is meant for a pass with one player ball: with none, or with two in the player pool, the
        // result is null, which callers catch with ASSERT_NE.
        if (renderer_.giantBalls().size() == 1) {
            return renderer_.giantBalls().begin()->second.get();
        }
        if (renderer_.selfPool().used() == 1) {
            return renderer_.selfPool().at(0);
        }
        return renderer_.playerPool().used() == 1 ? renderer_.playerPool().at(0) : nullptr;
    }

    // Must stay declared ahead of speeds_ and renderer_, which are built from it, since members
    // are initialised in the order of their declaration.
    CoordinateConverter geometry_{kVisible};
    client::data_frame frame_;
    // The renderer is given the addresses of this and of speeds_. Both are declared before it, so
    // they are destroyed after it.
    PlayerInfoManager players_;
    BallSpeedManager speeds_{geometry_};
    BallRenderer renderer_{geometry_};
    engine::DrawNode* drawNode_ = nullptr;
    LogCapture quiet_;
};

// The name's scale is the pixel radius over the label's width times 0.4, held between 0.6 and 12.
// Radius 400 on the 52 wide "Ann" gives about 3.08, radius 2000 on the 20 wide "A" would give 40
// and stops at 12, and radius 12.5 would give about 0.1 and is lifted to 0.6. The limit for
// showing a name is strict, so exactly 12 pixels shows none.
TEST_F(BallRendererTest, NamesShowAboveTwelvePixelsScaledBetweenSixTenthsAndTwelve) {
    addPlayer(5, "Ann");
    addPlayer(6, "A");
    struct Case {
        std::uint32_t player;
        float r;
        float mapScale;
        bool named;
        double scale;  // checked when named
    };
    // "Ann" at 32 points with a 2 point outline is 52 wide, "A" 20.
    // Each unnamed case reuses a node that showed a name in the pass before.
    const Case cases[] = {
        {5, 12.5f, 1, true, 0.6},
        {5, 12.0f, 1, false, 0},
        {5, 6.25f, 2, true, 0.6},  // the map scale counts into the pixel radius
        {5, 6.0f, 2, false, 0},
        {5, 23.9f, 1, true, 0.6},
        {5, 400, 1, true, 400.0 / 52 * 0.4},
        {6, 2000, 1, true, 12},
        {kSelf, 20, 1, true, 0.6},
        {kSelf, 12.0f, 1, false, 0},
        {kSelf, 30, 1, true, 0.6},
    };
    addPlayer(kSelf, "Me");
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "player " << test.player << " r " << test.r);
        // The scale goes into the frame that begin() receives, so it takes effect with the next
        // pass. With a scale of 2, a ball of 6.25 units counts as 12.5 pixels and is named, while
        // one of 6 units stops at 12 and is not.
        frame_.map_scale = test.mapScale;
        pass({ballOf(test.player, test.r)});
        const PlayerBallNode* node = shownPlayerBall();
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isVisible());
        EXPECT_EQ(showsName(*node->nameLabel()), test.named);
        if (test.named) {
            EXPECT_NEAR(node->nameLabel()->getScale(), test.scale, 1e-5);
        }
    }
}

// Each player is drawn at radius 20, which is pooled, and at 40, which is a big ball, as both
// kinds of node must agree. A player with a skin has the name raised by 1.2 radii, to y 224 for
// radius 20 and 248 for 40; without a skin it sits at the centre. A red outline marks the local
// player's own ball.
TEST_F(BallRendererTest, NamePlaceAndOutlineFollowTheSkinAndTheOwner) {
    addPlayer(5, "Skinned", "skin_default_0003.png");
    addPlayer(6, "Plain");
    addPlayer(kSelf, "Me", "4000002");
    const engine::Color4B red(255, 0, 0, 255);
    const engine::Color4B black(0, 0, 0, 255);
    struct Case {
        std::uint32_t player;
        float r;
        const char* frame;
        float nameRaise;  // times the pixel radius
        engine::Color4B outline;
        bool ownPool;
    };
    const Case cases[] = {
        {5, 20, "skin_default_0003.png", 1.2f, black, false},
        {6, 20, "skin_random_0003.png", 0, black, false},
        {5, 40, "skin_default_0003.png", 1.2f, black, false},
        {6, 40, "skin_random_0003.png", 0, black, false},
        {kSelf, 20, "skin_default_0002.png", 1.2f, red, true},
        {kSelf, 40, "skin_default_0002.png", 1.2f, red, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "player " << test.player << " r " << test.r);
        pass({ballOf(test.player, test.r)});
        const PlayerBallNode* node = shownPlayerBall();
        ASSERT_NE(node, nullptr);
        // The local player's ball leaves the self pool once it is big, so the pool is empty for
        // radius 40 even though the owner is the same.
        EXPECT_EQ(renderer_.selfPool().used(), test.ownPool ? 1u : 0u);
        const engine::Sprite* skin = node->skinSprite();
        EXPECT_TRUE(skin->isVisible());
        EXPECT_EQ(skin->getSpriteFrame(), frameNamed(test.frame));
        EXPECT_EQ(skin->getPosition(), engine::Vec2(300, 200));
        // The sprite is scaled until its picture is as wide as the ball's diameter, whatever the
        // picture's own size: 40 pixels for radius 20.
        EXPECT_FLOAT_EQ(skin->getScale() * skin->getContentSize().width, 2 * test.r);
        EXPECT_EQ(skin->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        const engine::Label* name = node->nameLabel();
        EXPECT_EQ(name->getPosition(), engine::Vec2(300, 200 + test.nameRaise * test.r));
        EXPECT_EQ(name->getOutlineColor(), test.outline);
        EXPECT_EQ(name->getOutlineSize(), 2);
        EXPECT_EQ(name->getTextColor(), engine::Color4B(255, 255, 255, 255));
        if (const auto* own = dynamic_cast<const SelfBallNode*>(node)) {
            // Drawing a ball leaves its direction node blank, so a pass made of drawBall calls
            // alone must show no direction.
            EXPECT_TRUE(own->directionNode()->getCommands().empty());
        }
    }
}

// Owner 0 wins over size and colour. Even at radius 300, far beyond the limit for big balls, the
// ball stays in the player pool, and it shows the ghost picture instead of the skin for its
// colour.
TEST_F(BallRendererTest, BallsOfNoPlayerAreGhostsWithoutANameAtAnySize) {
    for (const float r : {5.0f, 30.0f, 300.0f}) {
        SCOPED_TRACE(r);
        pass({ballOf(0, r)});
        ASSERT_EQ(renderer_.playerPool().used(), 1u);
        EXPECT_TRUE(renderer_.giantBalls().empty());
        const PlayerBallNode* node = renderer_.playerPool().at(0);
        EXPECT_EQ(node->skinSprite()->getSpriteFrame(), frameNamed("skin_ghost_default_0001.png"));
        EXPECT_TRUE(node->skinSprite()->isVisible());
        EXPECT_FALSE(showsName(*node->nameLabel()));
    }
}

// The limit is inclusive: 23.9 stays pooled without particles, and 24.0 gets a node of its own.
// These effects give one trail and two front halos but no back halo, which makes the three systems
// that later tests count on.
TEST_F(BallRendererTest, BigBallsStartAtTwentyFourWorldUnitsWithTheirTrailAndHalos) {
    addPlayer(5, "Ann", "", "", "1000002", "2000002");
    pass({ballOf(5, 23.9f)});
    EXPECT_EQ(renderer_.playerPool().used(), 1u);
    EXPECT_TRUE(renderer_.giantBalls().empty());
    EXPECT_EQ(childrenOfKind(*renderer_.playerPool().at(0), isParticleSystem), 0);

    pass({ballOf(5, 24.0f)});
    EXPECT_EQ(renderer_.playerPool().used(), 0u);
    ASSERT_EQ(renderer_.giantBalls().size(), 1u);
    const GaintBallNode* node = renderer_.giantBalls().find(100u)->second.get();
    EXPECT_EQ(node->getParent(), drawNode_);
    EXPECT_EQ(filled(node->trail()).size(), 1u);
    EXPECT_EQ(filled(node->frontHalos()).size(), 2u);
    EXPECT_EQ(filled(node->backHalos()).size(), 0u);
    const engine::ParticleSystem* trail = node->trail()[0];
    // The trail's z order of 18 lies above the front halos at 11 and 12. Back halos start at 1, as
    // the layer test below checks.
    EXPECT_EQ(trail->getLocalZOrder(), 18);
    EXPECT_EQ(trail->getTag(), 18);
    EXPECT_EQ(trail->getDescriptionFile(), "res/particle/canying_2.plist");
    EXPECT_EQ(trail->getTextureRect(), engine::Rect(0, 0, 64, 64));
    EXPECT_EQ(trail->getStartColor(), engine::Color4F(1.0f, 0.01f, 0.01f, 1.0f));
    // Radius over texture size, times the trail's own factor: 24 / 64 * 0.7 = 0.2625.
    EXPECT_FLOAT_EQ(trail->getScale(), 24.0f / 64 * 0.7f);
    EXPECT_EQ(trail->getPosition(), engine::Vec2(300, 200));
    EXPECT_EQ(node->frontHalos()[0]->getLocalZOrder(), 11);
    EXPECT_EQ(node->frontHalos()[1]->getLocalZOrder(), 12);
}

// An object that drawBall does not draw must take no slot in any pool. Pellets belong to that
// group, as they have their own call, drawSnack. The radius of 10 keeps the player ball out of the
// giant map, so the pool count tells the whole result.
TEST_F(BallRendererTest, OnlyPlayerBallsVirusesAndWeightsAreDrawn) {
    struct Case {
        std::uint32_t type;
        std::size_t players, viruses, weights;
    };
    const Case cases[] = {
        {kBall, 1, 0, 0},  {kVirus, 0, 1, 0}, {kWeight, 0, 0, 1},
        {kSnack, 0, 0, 0}, {0, 0, 0, 0},      {5, 0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        pass({object(1, test.type, 100, 100, 10, 5)});
        EXPECT_EQ(renderer_.playerPool().used(), test.players);
        EXPECT_EQ(renderer_.virusPool().used(), test.viruses);
        EXPECT_EQ(renderer_.weightPool().used(), test.weights);
        EXPECT_EQ(renderer_.snackPool().used(), 0u);
    }
}

// The picture is wider than the ball's diameter: radius 30 gives 2.2 * 30 = 66 pixels and not 60.
TEST_F(BallRendererTest, VirusesAreDrawnAtTwoPointTwoRadii) {
    pass({object(1, kVirus, 50, 60, 30)});
    const engine::Sprite* skin = renderer_.virusPool().at(0)->skinSprite();
    EXPECT_EQ(skin->getSpriteFrame(), frameNamed("skin_virus_default_0001.png"));
    EXPECT_FLOAT_EQ(skin->getScale() * skin->getContentSize().width, 66);
    EXPECT_EQ(skin->getPosition(), engine::Vec2(50, 60));
    EXPECT_TRUE(skin->isVisible());
}

// An owner without a spore skin, an unknown owner and no owner all fall back to the colour's skin.
// An owner whose spore skin is not in the catalogue does not: the node stays up without a picture.
// That case comes last, so the slot it takes showed a picture in the pass before, which must now
// be hidden.
TEST_F(BallRendererTest, AWeightShowsItsOwnersSporeSkinElseItsOwnColourSkin) {
    addPlayer(5, "Spore", "", "3000002");
    addPlayer(6, "Plain");
    addPlayer(8, "Unknown spore", "", "3000009");
    struct Case {
        std::uint32_t owner;
        std::uint32_t color;
        const char* frame;  // null: no picture shown
    };
    const Case cases[] = {
        {5, kRed, "skin_weight_mall_0002.png"},   {6, kRed, "skin_random_0003.png"},
        {6, 0x0000FFFFu, "skin_random_0007.png"}, {0, 0x0000FFFFu, "skin_random_0007.png"},
        {99, kRed, "skin_random_0003.png"},       {8, kRed, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.owner);
        pass({object(1, kWeight, 40, 50, 8, test.owner, test.color)});
        const BallNode* node = renderer_.weightPool().at(0);
        EXPECT_TRUE(node->isVisible());
        const engine::Sprite* skin = node->skinSprite();
        EXPECT_EQ(skin->isVisible(), test.frame != nullptr);
        if (test.frame) {
            EXPECT_EQ(skin->getSpriteFrame(), frameNamed(test.frame));
            EXPECT_FLOAT_EQ(skin->getScale() * skin->getContentSize().width, 16);
            EXPECT_EQ(skin->getPosition(), engine::Vec2(40, 50));
        }
    }
}

// The renderer finds colour skins without SkinManager's look-up by name; both must agree.
TEST_F(BallRendererTest, ColourBallsShowTheCataloguesSkinOfEveryColourWord) {
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    const std::uint32_t colors[] = {0x8B008BFFu, 0x8A2BE2FFu, 0x87CEEBFFu, 0,          1, 11,
                                    12,          13,          0xFF0000FEu, 0xFFFFFFFFu};
    for (const std::uint32_t color : colors) {
        SCOPED_TRACE(color);
        // Player 6 was not added, so no skin hides the colour's, and radius 10 keeps the ball in
        // the player pool where the next line looks for it.
        pass({object(1, kBall, 300, 200, 10, 6, color)});
        EXPECT_EQ(renderer_.playerPool().at(0)->skinSprite()->getSpriteFrame(),
                  frameNamed(skins.getRandomColorSkin(color)));
    }
}

// The checks run after drawSnack without an end(), so the pellets' nodes must already be complete
// then. The largest id does not fit a signed 32-bit number, which would spoil the choice of
// picture if the id were treated as signed on the way.
TEST_F(BallRendererTest, PelletsShowThePictureOfTheirIdInPoolOrderAtZeroZ) {
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    const std::vector<game::map_object> pellets = {object(3, kSnack, 10, 20, 5),
                                                   object(30, kSnack, 40, 50, 4),
                                                   object(4000000000u, kSnack, 70, 80, 6)};
    renderer_.begin(frame_, kSelf);
    for (const game::map_object& pellet : pellets) {
        renderer_.drawSnack(pellet);
    }
    ASSERT_EQ(renderer_.snackPool().size(), pellets.size());
    for (std::size_t i = 0; i < pellets.size(); ++i) {
        const engine::Sprite* sprite = renderer_.snackPool().at(i);
        EXPECT_EQ(sprite->getSpriteFrame(), frameNamed(skins.getSnackSkin(pellets[i].id)));
        EXPECT_EQ(sprite->getPosition(), engine::Vec2(pellets[i].x, pellets[i].y));
        // Pellets are drawn 2.4 radii wide, so radius 5 gives 12 pixels.
        EXPECT_FLOAT_EQ(sprite->getScale() * sprite->getContentSize().width, 2.4f * pellets[i].r);
        EXPECT_EQ(sprite->getLocalZOrder(), 0);
        // All pellets share z order 0, so their order among the children has to come from the
        // pool.
        EXPECT_EQ(drawNode_->getChildren()[i], sprite);
    }

    // A pass with fewer pellets keeps the pool and hides what it does not take.
    renderer_.begin(frame_, kSelf);
    // Slots go by the order of drawing and not by id: the third pellet now takes slot 0 and must
    // change that sprite's picture. The two slots left over must be hidden although end() is not
    // called.
    renderer_.drawSnack(pellets[2]);
    EXPECT_EQ(renderer_.snackPool().size(), 3u);
    EXPECT_EQ(renderer_.snackPool().at(0)->getSpriteFrame(),
              frameNamed(skins.getSnackSkin(pellets[2].id)));
    EXPECT_TRUE(renderer_.snackPool().at(0)->isVisible());
    EXPECT_FALSE(renderer_.snackPool().at(1)->isVisible());
    EXPECT_FALSE(renderer_.snackPool().at(2)->isVisible());
}

// The z order is the ball's place in the pass, counted across all kinds of node: weight 0, own
// ball 1, big ball 2, virus 3. The second round draws on nodes that already have a z order and
// must arrive at the same numbers.
TEST_F(BallRendererTest, EachBallDrawnLiesAboveTheOnesBeforeItInEveryPass) {
    addPlayer(5, "Big", "", "", "1000001", "2000001");
    const std::vector<game::map_object> balls = {
        object(1, kWeight, 10, 10, 5), object(2, kBall, 20, 20, 10, kSelf),
        object(3, kBall, 30, 30, 40, 5), object(4, kVirus, 40, 40, 60)};
    for (int round = 0; round < 2; ++round) {
        pass(balls);
        EXPECT_EQ(renderer_.weightPool().at(0)->getLocalZOrder(), 0);
        EXPECT_EQ(renderer_.selfPool().at(0)->getLocalZOrder(), 1);
        EXPECT_EQ(renderer_.giantBalls().find(3u)->second->getLocalZOrder(), 2);
        EXPECT_EQ(renderer_.virusPool().at(0)->getLocalZOrder(), 3);
        const std::vector<engine::Node*>& order = drawNode_->getChildren();
        // The order of the children has to agree with the z orders, so the ball drawn last is also
        // the last child.
        EXPECT_EQ(order.back(), renderer_.virusPool().at(0));
    }
}

// A big ball that is not drawn keeps its node, hidden and still attached, but gives up its
// systems. Drawing the same id again must bring back that very node with its three systems.
TEST_F(BallRendererTest, ABigBallOutOfViewLosesItsParticlesAndComesBackOnItsOwnNode) {
    addPlayer(5, "Big", "", "", "1000002", "2000002");
    const game::map_object big = object(50, kBall, 300, 200, 40, 5);
    pass({big});
    // A plain pointer taken before the ball leaves. It stays usable because the renderer holds the
    // node in one of its two maps throughout this test.
    GaintBallNode* node = renderer_.giantBalls().find(50u)->second.get();
    const engine::ParticleSystem* firstTrail = node->trail()[0];
    ASSERT_NE(firstTrail, nullptr);
    // One trail and two front halos.
    EXPECT_EQ(childrenOfKind(*node, isParticleSystem), 3);

    pass({});
    EXPECT_TRUE(renderer_.giantBalls().empty());
    ASSERT_EQ(renderer_.prevGiantBalls().size(), 1u);
    EXPECT_EQ(renderer_.prevGiantBalls().find(50u)->second.get(), node);
    EXPECT_EQ(node->getParent(), drawNode_);
    EXPECT_TRUE(filled(node->trail()).empty());
    EXPECT_TRUE(filled(node->frontHalos()).empty());
    EXPECT_EQ(childrenOfKind(*node, isParticleSystem), 0);
    EXPECT_FALSE(node->skinSprite()->isVisible());
    EXPECT_FALSE(node->nameLabel()->isVisible());
    // Emptying the pool between the passes makes sure that the node lives on through what the
    // renderer and the draw node hold, not through a reference still waiting to be released.
    engine::ReleasePool::getInstance().drain();

    pass({big});
    EXPECT_EQ(renderer_.giantBalls().find(50u)->second.get(), node);
    EXPECT_TRUE(renderer_.prevGiantBalls().empty());
    EXPECT_EQ(filled(node->trail()).size(), 1u);
    EXPECT_EQ(filled(node->frontHalos()).size(), 2u);
    EXPECT_EQ(childrenOfKind(*node, isParticleSystem), 3);
    EXPECT_TRUE(node->skinSprite()->isVisible());
}

// The opposite of the case above: without a pass in between, the systems must run on. Replacing or
// restarting them on each pass would keep a trail from ever growing.
TEST_F(BallRendererTest, ABigBallDrawnInConsecutivePassesKeepsItsRunningSystems) {
    addPlayer(5, "Big", "", "", "1000002", "2000002");
    pass({object(50, kBall, 300, 200, 40, 5)});
    // A copy of the slot pointers, not a reference. The accessor returns the node's own slots, so
    // a reference would compare them with themselves after the second pass.
    const GaintBallNode::ParticleSlots trail = renderer_.giantBalls().find(50u)->second->trail();
    step(0.5f);
    pass({object(50, kBall, 310, 200, 41, 5)});
    const GaintBallNode* node = renderer_.giantBalls().find(50u)->second.get();
    EXPECT_EQ(node->trail(), trail);
    // The half second stepped before the second pass must still be on the clock, since a restart
    // would set it back to 0.
    EXPECT_GT(node->trail()[0]->getElapsed(), 0.4f);
    EXPECT_EQ(node->trail()[0]->getPosition(), engine::Vec2(310, 200));
}

// However long it stayed away and however many big balls came and went meanwhile.
TEST_F(BallRendererTest, ABigBallDrawnAgainAfterPassesUndrawnShowsFreshParticleSystems) {
    addPlayer(5, "Big", "", "", "1000002", "2000002");
    struct Case {
        const char* label;
        int passesAway;
        std::uint32_t othersPerPass;  // big balls of new ids drawn in each pass away
    };
    const Case cases[] = {
        {"one pass away", 1, 0},
        {"many passes away", 300, 0},
        {"away while others come and go", 50, 5},
    };
    // Starts well above the id 50 of the watched ball and runs on across the cases, so no other
    // ball repeats an id or takes the watched one's place.
    std::uint32_t nextOther = 1000;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        const game::map_object big = object(50, kBall, 300, 200, 40, 5);
        pass({big});
        // Gives the systems an age, so one that is handed back without being restarted shows up in
        // the checks for 0 below.
        step(0.5f);
        // The last case draws 50 * 5 = 250 other big balls, which compete for kept nodes. The
        // watched ball may return on another node then, so the test asks for its state and not for
        // the same pointer.
        for (int away = 0; away < test.passesAway; ++away) {
            std::vector<game::map_object> others;
            for (std::uint32_t k = 0; k < test.othersPerPass; ++k) {
                others.push_back(object(nextOther++, kBall, 100, 100, 30, 5));
            }
            pass(others);
            engine::ReleasePool::getInstance().drain();
        }
        pass({big});
        const GaintBallNode* node = renderer_.giantBalls().find(50u)->second.get();
        EXPECT_EQ(node->getParent(), drawNode_);
        EXPECT_TRUE(node->skinSprite()->isVisible());
        EXPECT_EQ(childrenOfKind(*node, isParticleSystem), 3);
        for (const engine::ParticleSystem* system : filled(node->trail())) {
            EXPECT_EQ(system->getElapsed(), 0.0f);
        }
        for (const engine::ParticleSystem* system : filled(node->frontHalos())) {
            EXPECT_EQ(system->getElapsed(), 0.0f);
        }
    }
}

// The server picks the ids: new big balls on every pass, or one id twice in a pass, must not
// leave a node behind each time.
struct IdsCase {
    const char* label;
    bool freshIds;  // else every pass draws the same ids, each twice
};

// GoogleTest finds this overload through the parameter's type and prints the label in its
// messages; without it the parameter would be shown as raw bytes.
void PrintTo(const IdsCase& test, std::ostream* out) { *out << test.label; }

// The base fixture is already a GoogleTest test class, so the parameter is added through
// WithParamInterface rather than by deriving from TestWithParam, which would bring in a second
// test base.
class BigBallIdsTest : public BallRendererTest, public testing::WithParamInterface<IdsCase> {};

// Draws 500 passes, either with 1500 different ids or with three ids that two owners share. In
// both cases the nodes may not exceed those of one pass plus the number the renderer keeps
// undrawn.
TEST_P(BigBallIdsTest, TheBigBallNodesKeptStayBounded) {
    addPlayer(5, "Big", "", "", "1000002", "2000002");
    addPlayer(kSelf, "Me", "", "", "1000002", "2000002");
    constexpr std::uint32_t kPerPass = 3;
    std::uint32_t nextId = 1;
    for (int round = 0; round < 500; ++round) {
        std::vector<game::map_object> balls;
        for (std::uint32_t k = 0; k < kPerPass; ++k) {
            // Either a new id for each ball or one of 7000 to 7002. In the second case the same id
            // is drawn again below with another owner, place and size.
            const std::uint32_t id = GetParam().freshIds ? nextId++ : 7000 + k;
            balls.push_back(object(id, kBall, 100, 100, 30, 5));
            if (!GetParam().freshIds) {
                balls.push_back(object(id, kBall, 200, 100, 40, kSelf));
            }
        }
        pass(balls);
        engine::ReleasePool::getInstance().drain();
    }
    const auto isGiant = [](const engine::Node* node) {
        return dynamic_cast<const GaintBallNode*>(node) != nullptr;
    };
    // Giants are kept by id, so two balls with one id may count just once. That is why the bound
    // has 3 drawn nodes even where a pass draws 6 balls.
    const std::size_t bound = kPerPass + BallRenderer::kKeptUndrawnGiants;
    EXPECT_LE(renderer_.giantBalls().size() + renderer_.prevGiantBalls().size(), bound);
    // Counts the nodes attached to the draw node as well, because a node dropped from both maps
    // but left among the children would escape the check above.
    EXPECT_LE(static_cast<std::size_t>(childrenOfKind(*drawNode_, isGiant)), bound);
}

INSTANTIATE_TEST_SUITE_P(ServerIds, BigBallIdsTest,
                         testing::Values(IdsCase{"FreshOnEveryPass", true},
                                         IdsCase{"EachTwiceInAPass", false}),
                         [](const testing::TestParamInfo<IdsCase>& info) {
                             // The label becomes part of the test's name, where GoogleTest accepts
                             // letters, digits and underscores. These labels therefore have no
                             // spaces, unlike the ones that are merely traced.
                             return std::string(info.param.label);
                         });

// What a player sees of one particle slot; a slot drawn on a reused node or with a reused
// system must show the same as one drawn afresh.
struct ShownSystem {
    std::string description;
    // Compared by address, so both systems must share one texture object.
    const engine::Texture2D* texture;
    engine::Rect textureRect;
    engine::Color4F startColor;
    engine::Color4F endColor;
    engine::Vec2 gravity;
    float angle;
    float scale;
    engine::Vec2 position;
    int z;
    float elapsed;
    int particles;
};

// Copies the values out, since the next pass may change or take away the systems. The order is
// trail, back halos, front halos with empty slots left out, so two nodes compare pairwise when
// they fill the same slots.
std::vector<ShownSystem> shownSystems(const GaintBallNode& node) {
    std::vector<ShownSystem> shown;
    for (const engine::ParticleSystem* system : allFilled(node)) {
        shown.push_back({system->getDescriptionFile(), system->getTexture(),
                         system->getTextureRect(), system->getStartColor(), system->getEndColor(),
                         system->getGravity(), system->getAngle(), system->getScale(),
                         system->getPosition(), system->getLocalZOrder(), system->getElapsed(),
                         system->getParticleCount()});
    }
    return shown;
}

void expectSameSystems(const std::vector<ShownSystem>& shown,
                       const std::vector<ShownSystem>& expected) {
    // Stops this helper before the loop would index past the shorter list. It leaves the helper
    // alone, and the calling test goes on.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t k = 0; k < shown.size(); ++k) {
        SCOPED_TRACE(expected[k].description);
        EXPECT_EQ(shown[k].description, expected[k].description);
        EXPECT_EQ(shown[k].texture, expected[k].texture);
        // Just the size of the rectangle is compared; its origin is left out.
        EXPECT_EQ(shown[k].textureRect.size, expected[k].textureRect.size);
        EXPECT_EQ(shown[k].startColor, expected[k].startColor);
        EXPECT_EQ(shown[k].endColor, expected[k].endColor);
        EXPECT_EQ(shown[k].gravity, expected[k].gravity);
        EXPECT_EQ(shown[k].angle, expected[k].angle);
        EXPECT_EQ(shown[k].scale, expected[k].scale);
        EXPECT_EQ(shown[k].position, expected[k].position);
        EXPECT_EQ(shown[k].z, expected[k].z);
        // Checked against 0 instead of the expected value, so the test does not pass when both
        // sides carry the same leftover age or particles.
        EXPECT_EQ(shown[k].elapsed, 0.0f);
        EXPECT_EQ(shown[k].particles, 0);
    }
}

// A big ball of a new id takes the node of one gone, and the systems that ball lost where its
// own layers have their description and texture; the player sees what a first drawing shows.
TEST_F(BallRendererTest, ANewBigBallOnAReusedNodeShowsWhatAFirstDrawingShows) {
    struct Case {
        const char* label;
        const char* goneHalo;
        const char* goneTrail;
        const char* newHalo;
        const char* newTrail;
        std::size_t systemsReused;
    };
    const Case cases[] = {
        {"the same effects", "1000002", "2000002", "1000002", "2000002", 3},
        {"tinted systems for own colours", "1000003", "2000003", "1000001", "2000001", 3},
        {"own colours for cycling ones", "1000001", "2000001", "1000008", "2000008", 3},
        {"a trail of another description", "1000002", "2000002", "1000002", "2000009", 2},
        {"no effects for the new ball", "1000002", "2000002", "", "", 0},
    };
    // The first drawings get a draw node of their own, so the reused node and its model do not
    // share a parent or a z order.
    engine::DrawNode* freshDrawNode = engine::DrawNode::create(2);
    scene()->addChild(freshDrawNode);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // A renderer for each case starts with no kept nodes and no spare systems. The exact
        // counts at the end of the loop depend on that.
        BallRenderer renderer(geometry_);
        renderer.setDrawNode(drawNode_);
        renderer.setSources({&players_, &speeds_, {}});
        addPlayer(5, "Gone", "", "", test.goneHalo, test.goneTrail);
        addPlayer(6, "New", "", "", test.newHalo, test.newTrail);
        // Does what the fixture's pass() does, but for a renderer passed in, as each case compares
        // two of them.
        const auto drawOnce = [&](BallRenderer& balls, const std::vector<game::map_object>& all) {
            balls.begin(frame_, kSelf);
            for (const game::map_object& ball : all) {
                balls.drawBall(ball);
            }
            balls.end();
        };
        drawOnce(renderer, {object(1, kBall, 300, 200, 40, 5)});
        const GaintBallNode* gone = renderer.giantBalls().find(1u)->second.get();
        const std::vector<const engine::ParticleSystem*> goneFilled = allFilled(*gone);
        const std::set<const engine::ParticleSystem*> goneSystems(goneFilled.begin(),
                                                                  goneFilled.end());
        // Lets the systems age and emit, so that leftovers would show in the elapsed time and the
        // particle count.
        step(0.5f);
        // The empty pass takes the systems from the first ball and frees its node for the next
        // one.
        drawOnce(renderer, {});
        engine::ReleasePool::getInstance().drain();

        const game::map_object newBall = object(2, kBall, 350, 250, 50, 6);
        // Effects may draw random colours. Restarting the shared generator with the same seed
        // before each of the two drawings gives both the same sequence, so their colours can be
        // compared exactly.
        Random48::shared().restart(19);
        drawOnce(renderer, {newBall});
        const GaintBallNode* reused = renderer.giantBalls().find(2u)->second.get();
        // The new ball has another id but must take over the one kept node instead of having one
        // made.
        EXPECT_EQ(reused, gone);
        EXPECT_TRUE(renderer.prevGiantBalls().empty());

        BallRenderer fresh(geometry_);
        fresh.setDrawNode(freshDrawNode);
        fresh.setSources({&players_, &speeds_, {}});
        Random48::shared().restart(19);
        drawOnce(fresh, {newBall});
        const GaintBallNode* first = fresh.giantBalls().find(2u)->second.get();
        expectSameSystems(shownSystems(*reused), shownSystems(*first));
        EXPECT_EQ(childrenOfKind(*reused, isParticleSystem),
                  childrenOfKind(*first, isParticleSystem));

        std::size_t systemsReused = 0;
        for (const engine::ParticleSystem* system : allFilled(*reused)) {
            // Looks the address up among the systems of the ball that left and adds 0 or 1.
            systemsReused += goneSystems.count(system);
        }
        EXPECT_EQ(systemsReused, test.systemsReused);
        // What the new ball does not take must wait as a spare and not be lost. With a trail of
        // another description, 3 systems were given up and 2 taken, which leaves 1; without
        // effects all 3 remain.
        EXPECT_EQ(renderer.spareSystems().size(), goneSystems.size() - test.systemsReused);
        drawOnce(renderer, {});
        drawOnce(fresh, {});
    }
}

// Balls of new ids on every pass, more big balls at once than the stores keep: after the first
// passes no node and no particle system is made, and what is kept stays within its bounds.
TEST_F(BallRendererTest, BigBallsOfNewIdsReuseNodesAndSystemsWithinBounds) {
    addPlayer(5, "Big", "", "", "1000002", "2000002");
    struct Case {
        const char* label;
        std::uint32_t perPass;
        bool makesNothing;  // after the first passes
    };
    const Case cases[] = {{"a few", 5, true}, {"more than the stores keep", 120, false}};
    // Runs on through both cases, so no pass meets an id that was drawn before.
    std::uint32_t nextId = 1;
    const auto churn = [&](const Case& test, int passes) {
        for (int round = 0; round < passes; ++round) {
            std::vector<game::map_object> balls;
            for (std::uint32_t k = 0; k < test.perPass; ++k) {
                balls.push_back(object(nextId++, kBall, 100, 100, 30, 5));
            }
            pass(balls);
            engine::ReleasePool::getInstance().drain();
            EXPECT_LE(renderer_.spareSystems().size(), BallRenderer::kSpareParticleSystems);
            EXPECT_LE(renderer_.prevGiantBalls().size(), BallRenderer::kKeptUndrawnGiants);
        }
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // Fills the stores first. The nodes and systems these passes make are expected, so the
        // count of creations starts after them.
        churn(test, 3);
        const NodeCreations creations;
        churn(test, 20);
        if (test.makesNothing) {
            EXPECT_EQ(creations.made(), 0u);
        }
        // Every big ball of the last pass loses its systems at once.
        pass({});
        // In the larger case 120 balls give up a trail and two halos each, 360 systems in one
        // pass, so the limit must hold within that pass and not just over time.
        EXPECT_LE(renderer_.spareSystems().size(), BallRenderer::kSpareParticleSystems);
        EXPECT_LE(renderer_.prevGiantBalls().size(), BallRenderer::kKeptUndrawnGiants);
        // A second empty pass follows before the next case draws its balls.
        pass({});
    }
}

TEST_F(BallRendererTest, ColourCyclingEffectsRecolourEveryPassAndTintedOnesKeepTheirTint) {
    // A fixed seed makes the sequence of cycling colours the same on each run, so the count at the
    // end cannot vary by chance.
    Random48::shared().restart(19);
    addPlayer(5, "Cycling", "", "", "1000008", "2000008");
    addPlayer(6, "Tinted", "", "", "1000003", "2000003");
    const engine::Color4F tint(1.0f, 0.01f, 0.85f, 1.0f);
    std::set<std::vector<float>> cyclingColours;
    for (int round = 0; round < 20; ++round) {
        pass({object(1, kBall, 100, 100, 40, 5), object(2, kBall, 500, 100, 40, 6)});
        const engine::Color4F cycling =
            renderer_.giantBalls().find(1u)->second->frontHalos()[0]->getStartColor();
        // The four channels go in as a vector because a set needs an ordering, which vectors of
        // floats have. Equal colours fall together, so the size is the number of different colours
        // seen.
        cyclingColours.insert({cycling.r, cycling.g, cycling.b, cycling.a});
        const GaintBallNode* tinted = renderer_.giantBalls().find(2u)->second.get();
        EXPECT_EQ(tinted->frontHalos()[0]->getStartColor(), tint);
        EXPECT_EQ(tinted->trail()[0]->getStartColor(), tint);
    }
    // More than 3 different colours in 20 passes shows that the colour keeps changing, while
    // leaving room for repeats.
    EXPECT_GT(cyclingColours.size(), 3u);
}

// Calls drawEffects directly, with a speed record filled in by hand. The motion points straight up
// (90 degrees), so the trail is pulled down and emits at 90 + 180 = 270 degrees.
TEST_F(BallRendererTest, TrailsDriftAgainstTheMotionOfTheirSpeedRecord) {
    GaintBallNode* node = GaintBallNode::create();
    scene()->addChild(node);
    BallSpeedItem speed;
    speed.shownAngle = M_PI / 2;
    speed.stepLength = 0.001;
    game::player_skin skins;
    skins.trail = "2000001";
    // The map object has position and radius 0, so the place and size checked below must come from
    // the arguments: (80, 90), and 32 / 64 * 0.7 = 0.35 as the scale.
    BallRenderer::drawEffects(object(1, kBall, 0, 0, 0), node, speed, engine::Vec2(80, 90), 32,
                              &skins);
    const engine::ParticleSystem* trail = node->trail()[0];
    ASSERT_NE(trail, nullptr);
    // Speed factor 10000 times the step: a pull of 10 straight down.
    EXPECT_NEAR(trail->getGravity().x, 0, 1e-5);
    EXPECT_NEAR(trail->getGravity().y, -10, 1e-4);
    EXPECT_FLOAT_EQ(trail->getAngle(), 270);
    EXPECT_FLOAT_EQ(trail->getScale(), 32.0f / 64 * 0.7f);
    EXPECT_EQ(trail->getPosition(), engine::Vec2(80, 90));
    EXPECT_TRUE(filled(node->frontHalos()).empty());

    // Missing skins and a missing node are both accepted and change nothing. In particular,
    // missing skins do not take away the trail that is already running.
    BallRenderer::drawEffects(object(1, kBall, 0, 0, 0), node, speed, engine::Vec2(80, 90), 32,
                              nullptr);
    BallRenderer::drawEffects(object(1, kBall, 0, 0, 0), nullptr, speed, engine::Vec2(80, 90), 32,
                              &skins);
    EXPECT_EQ(node->trail()[0], trail);
}

// Each layer keeps to the slot of its own index: when the second has no file, slot 1 stays empty
// and the third layer is not moved up. Layers beyond the third are ignored.
TEST_F(BallRendererTest, LayersFillTheirOwnSlotsAndOnlyTheFirstThree) {
    const ParticleItem layer = haloLayer("res/particle/guanghuanB_1.plist");
    const ParticleItem unnamed = haloLayer("");
    const ParticleItem missing = haloLayer("res/particle/missing.plist");
    struct Case {
        const char* label;
        std::vector<ParticleItem> layers;
        std::vector<bool> filled;
    };
    const Case cases[] = {
        {"four layers", {layer, layer, layer, layer}, {true, true, true}},
        {"second without a file", {layer, unnamed, layer, layer}, {true, false, true}},
        {"one layer", {layer}, {true, false, false}},
        // An empty system holds the slot, so the file is not tried again on every pass.
        {"a missing file", {missing}, {true, false, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        GaintBallNode* node = GaintBallNode::create();
        // The second round repeats the same layers on the same node. It must find its slots filled
        // and add nothing, which the count of children at the end confirms.
        for (int pass = 0; pass < 2; ++pass) {
            node->showLayers(GaintBallNode::Effect::BackHalos, test.layers, engine::Vec2(1, 2), 64,
                             BallSpeedItem{});
        }
        int systems = 0;
        for (std::size_t k = 0; k < GaintBallNode::kSlotCount; ++k) {
            const engine::ParticleSystem* system = node->backHalos()[k];
            EXPECT_EQ(system != nullptr, static_cast<bool>(test.filled[k])) << k;
            if (system) {
                ++systems;
                // Back halos take the z orders 1 to 3 by slot, whichever other slots are empty.
                EXPECT_EQ(system->getLocalZOrder(), 1 + static_cast<int>(k));
                EXPECT_EQ(system->getParent(), node);
            }
        }
        EXPECT_EQ(childrenOfKind(*node, isParticleSystem), systems);
    }
}

// The walk over the slots ends at the first empty one. With slot 1 empty, the front halo in slot 0
// is recoloured and the one in slot 2 keeps its mark, while the trail is walked separately and
// does change.
TEST_F(BallRendererTest, VaryingColoursReachTheFilledSlotsUpToTheFirstEmptyOne) {
    const ParticleItem layer = haloLayer("res/particle/guanghuanB_1.plist");
    const ParticleItem unnamed = haloLayer("");
    GaintBallNode* node = GaintBallNode::create();
    node->showLayers(GaintBallNode::Effect::FrontHalos, {layer, unnamed, layer}, engine::Vec2::ZERO,
                     10, BallSpeedItem{});
    node->showLayers(GaintBallNode::Effect::Trail, {layer}, engine::Vec2::ZERO, 10,
                     BallSpeedItem{});
    const engine::Color4F marked(0.123f, 0.456f, 0.789f, 0.5f);
    for (engine::ParticleSystem* system :
         {node->frontHalos()[0], node->frontHalos()[2], node->trail()[0]}) {
        system->setStartColor(marked);
    }
    BallRenderer::updateBallVaryColor(node);
    // A missing node is accepted and ignored.
    BallRenderer::updateBallVaryColor(nullptr);
    EXPECT_NE(node->frontHalos()[0]->getStartColor(), marked);
    EXPECT_EQ(node->frontHalos()[2]->getStartColor(), marked);
    EXPECT_NE(node->trail()[0]->getStartColor(), marked);
}

TEST_F(BallRendererTest, NamesFollowThePlayerInformationAndAreLookedUpOncePerChange) {
    int lookups = 0;
    renderer_.setSources({&players_, &speeds_, [&](std::uint32_t id) {
                              ++lookups;
                              return "[Team3]" + players_.getPlayerName(id);
                          }});
    const std::vector<game::map_object> balls = {ballOf(5, 20, 1), ballOf(5, 22, 2),
                                                 ballOf(6, 20, 3)};
    for (int round = 0; round < 5; ++round) {
        pass(balls);
    }
    // Three balls over five passes ask for two owners, so each owner is looked up once and not
    // once per ball or per pass.
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(renderer_.playerPool().at(0)->nameLabel()->getString(), "[Team3]player (5)");

    addPlayer(5, "Ann");
    pass(balls);
    // Changing player 5 renews the name of player 6 as well, which takes the count from 2 to 4:
    // the names are kept until any player information changes, not per player.
    EXPECT_EQ(lookups, 4);
    EXPECT_EQ(renderer_.playerPool().at(0)->nameLabel()->getString(), "[Team3]Ann");
    EXPECT_EQ(renderer_.playerPool().at(1)->nameLabel()->getString(), "[Team3]Ann");
    EXPECT_EQ(renderer_.playerPool().at(2)->nameLabel()->getString(), "[Team3]player (6)");
}

// The battle's visible area is 852 x 640; marks sit 0.03 x 640 = 19.2 inside the edge.
TEST_F(BallRendererTest, TeammatesOutOfViewGetAMarkAtTheEdgeTowardThem) {
    constexpr float kInf = INFINITY;
    struct Case {
        const char* label;
        game::teammate_info teammate;
        bool marked;
        engine::Vec2 position;
        float rotation;
    };
    const Case cases[] = {
        {"inside", {300, 200}, false, {}, 0},
        {"on the left edge", {0, 320}, false, {}, 0},
        {"on the right edge", {852, 320}, false, {}, 0},
        {"on the bottom edge", {426, 0}, false, {}, 0},
        {"on the top edge", {426, 640}, false, {}, 0},
        {"far left", {-3000, 320}, true, {19.2f, 320}, 180},
        {"far right", {3000, 320}, true, {852 - 19.2f, 320}, 360},
        {"far up", {426, 3000}, true, {426, 640 - 19.2f}, 270},
        {"far down", {426, -3000}, true, {426, 19.2f}, 450},
        {"left, a little up", {-387.6f, 340}, true, {19.2f, 330}, 181.40817f},
        {"not a number", {NAN, 10}, false, {}, 0},
        {"infinite", {10, -kInf}, false, {}, 0},
    };
    engine::SpriteFrame* icon = frameNamed("skin_default_icon_teammate.png");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        renderer_.begin(frame_, kSelf);
        renderer_.drawTeamMate(test.teammate);
        // The count must start again from 0 with each begin(): the cases with invalid positions
        // follow marked ones, and a mark left over from them would be counted here.
        EXPECT_EQ(renderer_.teammatePool().used(), test.marked ? 1u : 0u);
        if (!test.marked) {
            continue;
        }
        const engine::Sprite* mark = renderer_.teammatePool().at(0);
        EXPECT_TRUE(mark->isVisible());
        EXPECT_EQ(mark->getSpriteFrame(), icon);
        EXPECT_NEAR(mark->getPositionX(), test.position.x, 1e-3);
        EXPECT_NEAR(mark->getPositionY(), test.position.y, 1e-3);
        EXPECT_NEAR(mark->getRotation(), test.rotation, 1e-3);
        EXPECT_FLOAT_EQ(mark->getScale() * mark->getContentSize().width, 2 * 19.2f);
    }
}

// Once the pools are warm, drawing must neither make nodes nor allocate, with pellets, weights, a
// virus, ghosts, named and big balls and teammate marks all in play.
TEST_F(BallRendererTest, ASteadyBattleMakesNoNodeAndAllocatesNothing) {
    addPlayer(kSelf, "Me", "4000001", "3000001", "1000008", "2000008");
    for (std::uint32_t id = 20; id < 30; ++id) {
        // The names are too long for the usual small-string buffers, so copying one during a pass
        // would show up as an allocation.
        addPlayer(id, "Player with a rather long name " + std::to_string(id), "", "", "1000002",
                  "2000003");
    }
    // Filled in place: the test's own allocations stay out of the count.
    std::vector<game::map_object> balls;
    // Room for more than the 43 objects of a frame, so the list does not grow while allocations
    // are counted.
    balls.reserve(64);
    // The return type is spelled out because a lambda would otherwise return the vector by value,
    // and that copy would count as an allocation.
    const auto world = [&balls](int frame) -> const std::vector<game::map_object>& {
        const float drift = static_cast<float>(frame);
        balls.clear();
        for (std::uint32_t i = 0; i < 40; ++i) {
            const float x = static_cast<float>(i * 20) + drift;
            // Every fourth object is a weight and every fifth has no owner. Radii run from 5 to
            // 34, so some owned balls pass the limit of 24 and are drawn as big balls with
            // effects.
            balls.push_back(object(1000 + i, i % 4 == 0 ? kWeight : kBall, x, 300, 5 + i % 30,
                                   i % 5 == 0 ? 0 : 20 + i % 10));
        }
        balls.push_back(object(2000, kBall, 400 + drift, 320, 50, kSelf));
        balls.push_back(object(2001, kBall, 410, 300 - drift, 10, kSelf));
        balls.push_back(object(3000, kVirus, 100, 100 + drift, 60));
        return balls;
    };
    const auto drawFrame = [&](int frame) {
        renderer_.begin(frame_, kSelf);
        for (std::uint32_t i = 0; i < 200; ++i) {
            renderer_.drawSnack(object(i, kSnack, static_cast<float>(i * 4), 10.0f + frame, 3));
        }
        for (const game::map_object& ball : world(frame)) {
            renderer_.drawBall(ball);
        }
        // Both teammates start outside the 852 x 640 view and move further away, so two marks are
        // shown in each frame.
        renderer_.drawTeamMate({-500.0f - frame, 200});
        renderer_.drawTeamMate({1500, 900.0f + frame});
        renderer_.end();
    };
    // The first frames create the nodes and fill the pools and stores; that work is left out of
    // the counts.
    for (int frame = 0; frame < 3; ++frame) {
        drawFrame(frame);
        step(1.0f / 60);
    }
    // Both counters begin here, after the warm-up. The measured loop just draws, without stepping
    // the engine, so what they report comes from the renderer. Its frames go on from 3, so the
    // objects keep moving and each frame differs from the one before.
    const NodeCreations creations;
    const AllocationCount allocations;
    for (int frame = 3; frame < 103; ++frame) {
        drawFrame(frame);
    }
    EXPECT_EQ(creations.made(), 0u);
    EXPECT_EQ(allocations.made(), 0u);
    EXPECT_EQ(renderer_.snackPool().size(), 200u);
    EXPECT_EQ(renderer_.teammatePool().used(), 2u);
}

}  // namespace
