/*
 * Exercises the engine's picture classes against a temporary resource folder, from loading a
 * texture to recording draw commands. A test usually starts with a file written in SetUp(), turns
 * it into a texture through TextureCache, cuts a named frame out of it with addFrame(), and then
 * builds a sprite, nine-slice sprite or progress timer from that name. Both caches are singletons
 * that the tests share, so TearDown() empties them. A frame has to be added before a node is
 * created by its name. The DrawNode tests need no pictures and look at the recorded command list
 * instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/PngHeader.h"
#include "support/TemporaryResourceRoot.h"

namespace {

class SpriteTest : public EngineFixture {
protected:
    // The base fixture is set up first, then the files are written. broken.png exists but holds
    // plain text, so it takes the path where a file is found and cannot be read as a picture,
    // unlike res/missing.png, which is never written.
    void SetUp() override {
        EngineFixture::SetUp();
        resources_.write("skin_bg.png", pngHeader(300, 200));
        resources_.write("guide/guide.png", pngHeader(852, 640));
        resources_.write("broken.png", "not a picture at all, only text");
    }
    // The caches outlive a test, so a "Loading.png" left by one test could be found by another
    // that expects it to be missing. They are emptied before the base fixture is torn down.
    void TearDown() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineFixture::TearDown();
    }

    // Registers `rect` of the 300 x 200 skin_bg.png under `name`. Repeated calls get the same
    // cached texture, so only name and rectangle tell the frames apart. The frame is returned so
    // that a test can compare pointers with what the cache or a sprite hands back.
    engine::SpriteFrame* addFrame(const std::string& name, const engine::Rect& rect) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("skin_bg.png");
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture, rect);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
        return frame;
    }

    // Built with the fixture object, so it is there before SetUp() writes into it and is destroyed
    // only after TearDown().
    TemporaryResourceRoot resources_{"sprites"};
};

TEST_F(SpriteTest, TextureTakesItsPixelSizeFromThePngHeaderAndIsLoadedOnce) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->addImage("res/skin_bg.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 300);
    EXPECT_EQ(texture->getPixelsHigh(), 200);
    // The path with and without "res/" must lead to one cache entry: the same pointer comes back,
    // not a second texture of equal size.
    EXPECT_EQ(cache->addImage("skin_bg.png"), texture);
    EXPECT_EQ(cache->getTextureForKey("res/skin_bg.png"), texture);
    EXPECT_EQ(cache->addImage("res/guide/guide.png")->getContentSize(), engine::Size(852, 640));
}

TEST_F(SpriteTest, MissingOrBrokenPicturesGiveNoTextureAndNoSprite) {
    LogCapture capture;
    EXPECT_EQ(engine::TextureCache::getInstance()->addImage("broken.png"), nullptr);
    EXPECT_EQ(engine::Sprite::create("res/missing.png"), nullptr);
    // The log names the path as the caller wrote it, prefix included, so that a missing picture
    // can be traced to its call.
    EXPECT_TRUE(capture.contains("res/missing.png"));
}

TEST_F(SpriteTest, TextureKeepsItsFilterAndWrapModes) {
    engine::Sprite* background = engine::Sprite::create("res/skin_bg.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), engine::Size(300, 200));
    using Texture = engine::Texture2D;
    background->getTexture()->setTexParameters({Texture::Filter::LINEAR, Texture::Filter::LINEAR,
                                                Texture::Wrap::MIRRORED_REPEAT,
                                                Texture::Wrap::MIRRORED_REPEAT});
    // The rectangle is far larger than the 300 x 200 picture and must not be clamped to it: the
    // wrap mode decides what is drawn beyond the edge. Content size follows the rectangle, and
    // changing the rectangle leaves the texture's parameters alone.
    background->setTextureRect(engine::Rect(0, 0, 29999, 29999));
    EXPECT_EQ(background->getTexture()->getTexParameters().wrapT, Texture::Wrap::MIRRORED_REPEAT);
    EXPECT_EQ(background->getContentSize(), engine::Size(29999, 29999));
    EXPECT_EQ(background->getTextureRect(), engine::Rect(0, 0, 29999, 29999));
}

TEST_F(SpriteTest, FrameCacheFindsAddedFramesAndForgetsRemovedOnes) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = addFrame("Loading.png", engine::Rect(0, 0, 64, 64));
    EXPECT_EQ(cache->getSpriteFrameByName("Loading.png"), frame);
    EXPECT_EQ(cache->getSpriteFrameByName("alertBg.png"), nullptr);
    cache->removeSpriteFrameByName("Loading.png");
    EXPECT_EQ(cache->getSpriteFrameByName("Loading.png"), nullptr);
}

TEST_F(SpriteTest, SpriteByFrameNameIsNullWhenTheFrameIsMissing) {
    LogCapture capture;
    // Asked before addFrame(), so the name is still unknown: the result is null and the name is
    // logged.
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("Loading.png"), nullptr);
    EXPECT_TRUE(capture.contains("Loading.png"));
    addFrame("Loading.png", engine::Rect(10, 10, 64, 32));
    engine::Sprite* spinner = engine::Sprite::createWithSpriteFrameName("Loading.png");
    ASSERT_NE(spinner, nullptr);
    // The size comes from the frame's rectangle: 64 x 32, whatever its origin (10, 10) and the
    // texture's 300 x 200.
    EXPECT_EQ(spinner->getContentSize(), engine::Size(64, 32));
    EXPECT_EQ(spinner->getTextureRect(), engine::Rect(10, 10, 64, 32));
}

TEST_F(SpriteTest, SettingAFrameKeepsTheRestOfTheSpritesState) {
    engine::SpriteFrame* ball = addFrame("skin_default_0001.png", engine::Rect(0, 0, 100, 100));
    engine::Sprite* sprite = engine::Sprite::create();
    EXPECT_EQ(sprite->getContentSize(), engine::Size::ZERO);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    sprite->setPosition(40, 50);
    sprite->setScale(0.5f);
    sprite->setVisible(false);
    sprite->setSpriteFrame("skin_default_0001.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(ball));
    EXPECT_EQ(sprite->getContentSize(), engine::Size(100, 100));
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(40, 50));
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f);
    EXPECT_FALSE(sprite->isVisible());
    // An unknown name leaves the displayed frame in place instead of blanking the sprite.
    sprite->setSpriteFrame("missing.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(ball));
}

TEST_F(SpriteTest, NineSliceSpriteKeepsItsFrameInsetsAndPreferredSize) {
    engine::SpriteFrame* frame = addFrame("alertBg.png", engine::Rect(0, 0, 90, 60));
    // Cap insets are the stretchable centre as x, y, width and height, not four margins. A border
    // of 20 on each side of a 90 x 60 frame gives (20, 20, 50, 20).
    const engine::Rect insets(20, 20, 90 - 40, 60 - 40);
    engine::Scale9Sprite* box =
        engine::Scale9Sprite::createWithSpriteFrameName("alertBg.png", insets);
    ASSERT_NE(box, nullptr);
    // Going through Node asks the question at run time, as code holding only a Node* would: a
    // nine-slice sprite is a Node but not a Sprite.
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(static_cast<engine::Node*>(box)), nullptr);
    EXPECT_EQ(box->getSpriteFrame(), frame);
    EXPECT_EQ(box->getContentSize(), engine::Size(90, 60));
    // The preferred size changes only the content size. Insets and original size go on describing
    // the 90 x 60 frame.
    box->setPreferredSize(engine::Size(400, 80));
    EXPECT_EQ(box->getContentSize(), engine::Size(400, 80));
    EXPECT_EQ(box->getCapInsets(), insets);
    EXPECT_EQ(box->getOriginalSize(), engine::Size(90, 60));

    engine::Scale9Sprite* plain = engine::Scale9Sprite::createWithSpriteFrame(frame);
    // Without insets the frame is cut into thirds: 90 / 3 = 30 and 60 / 3 = 20, so the centre
    // starts at (30, 20) and is 30 x 20.
    EXPECT_EQ(plain->getEffectiveCapInsets(), engine::Rect(30, 20, 30, 20));
    LogCapture capture;
    EXPECT_EQ(engine::Scale9Sprite::createWithSpriteFrameName("empty.png"), nullptr);
}

TEST_F(SpriteTest, ProgressTimerHoldsItsKindGeometryAndClampedPercentage) {
    EXPECT_EQ(engine::ProgressTimer::create(nullptr), nullptr);
    addFrame("loading_progress.png", engine::Rect(0, 0, 200, 20));
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("loading_progress.png");
    engine::ProgressTimer* timer = engine::ProgressTimer::create(bar);
    EXPECT_EQ(timer->getType(), engine::ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getContentSize(), engine::Size(200, 20));
    timer->setType(engine::ProgressTimer::Type::BAR);
    timer->setMidpoint(engine::Vec2(0, 0.5f));
    timer->setBarChangeRate(engine::Vec2(1, 0));
    timer->setReverseDirection(true);
    // Percentages are clamped to 0..100 when set: 140 reads back as 100 and -3 as 0.
    timer->setPercentage(140);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
    timer->setColor(engine::Color3B::GRAY);
    // The colour set on the timer must reach the sprite it was created from.
    EXPECT_EQ(bar->getColor(), engine::Color3B::GRAY);
    EXPECT_TRUE(timer->isReverseDirection());
    EXPECT_EQ(timer->getBarChangeRate(), engine::Vec2(1, 0));
}

TEST_F(SpriteTest, DrawNodeRecordsItsCommandsUntilCleared) {
    engine::DrawNode* drawing = engine::DrawNode::create(2);
    drawing->drawRect({0, 0}, {100, 50}, engine::Color4F::GRAY);
    drawing->drawDot({5, 5}, 3, engine::Color4F::RED);
    drawing->drawTriangle({0, 0}, {1, 0}, {0, 1}, engine::Color4F::BLUE);
    ASSERT_EQ(drawing->getCommands().size(), 3u);
    // Refers into the node's own list, so it must not be used after clear().
    const auto& outline = drawing->getCommands()[0];
    EXPECT_EQ(outline.kind, engine::DrawNode::Command::Kind::RECT);
    EXPECT_FLOAT_EQ(outline.lineWidth, 2);
    EXPECT_EQ(outline.points[1], engine::Vec2(100, 50));
    EXPECT_EQ(drawing->getCommands()[1].radius, 3);
    EXPECT_EQ(drawing->getCommands()[2].points.size(), 3u);
    drawing->clear();
    EXPECT_TRUE(drawing->getCommands().empty());
}

TEST_F(SpriteTest, DrawNodePassOfFixedSizeShapesAllocatesNothingOnceItsListHasGrown) {
    engine::DrawNode* drawing = engine::DrawNode::create(2);
    // Built outside the lambda, so its own heap storage is not counted.
    const std::vector<engine::Vec2> quad = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    auto pass = [&](float x) {
        drawing->clear();
        drawing->drawLine({x, 0}, {x, 1}, engine::Color4F::RED);
        drawing->drawRect({x, 0}, {x + 10, 5}, engine::Color4F::GRAY);
        drawing->drawSolidRect({x, 0}, {x + 1, 1}, engine::Color4F::GRAY);
        drawing->drawTriangle({x, 0}, {x + 1, 0}, {x, 1}, engine::Color4F::BLUE);
        drawing->drawDot({x, 2}, 3, engine::Color4F::RED);
        drawing->drawPolygon(quad, engine::Color4F::GREEN, 1, engine::Color4F::BLACK);
    };
    // The first pass may allocate while the list grows to six commands. Counting starts after it,
    // so the three later passes show that clear() keeps the storage and that shapes of up to four
    // points need no heap.
    pass(0);
    const AllocationCount count;
    for (int frame = 1; frame <= 3; ++frame) {
        pass(static_cast<float>(frame));
    }
    EXPECT_EQ(count.made(), 0u);
    const auto& commands = drawing->getCommands();
    ASSERT_EQ(commands.size(), 6u);
    // The last pass ran with x = 3, so the triangle, fourth of the six commands, is (3, 0), (4,
    // 0), (3, 1).
    EXPECT_EQ(commands[3].points, (engine::DrawNode::PointList{{3, 0}, {4, 0}, {3, 1}}));
    EXPECT_EQ(commands[4].points.front(), engine::Vec2(3, 2));
    EXPECT_TRUE(std::equal(quad.begin(), quad.end(), commands[5].points.begin()));
}

TEST_F(SpriteTest, DrawNodeKeepsEveryPointOfLongOutlinesAndPolygons) {
    engine::DrawNode* drawing = engine::DrawNode::create();
    std::vector<engine::Vec2> outline;
    // Seven points (i, i * i), from (0, 0) to (6, 36), more than the fixed-size shapes have. The
    // stored list must equal the input exactly, with no first point repeated to close the outline.
    for (int i = 0; i < 7; ++i) {
        outline.emplace_back(static_cast<float>(i), static_cast<float>(i * i));
    }
    drawing->drawPoly(outline, true, engine::Color4F::RED);
    drawing->drawSolidPoly(outline, engine::Color4F::BLUE);
    for (const engine::DrawNode::Command& command : drawing->getCommands()) {
        EXPECT_EQ(std::vector<engine::Vec2>(command.points.begin(), command.points.end()), outline);
        EXPECT_EQ(command.points.back(), engine::Vec2(6, 36));
    }
    // A copied list, as a renderer takes it, owns its points.
    const std::vector<engine::DrawNode::Command> copied = drawing->getCommands();
    // The original is cleared before the copy is read, so a copy that merely pointed into the
    // node's list would show here.
    drawing->clear();
    EXPECT_EQ(copied[0].points.size(), 7u);
    EXPECT_EQ(copied[1].points[3], engine::Vec2(3, 9));
}

}  // namespace
