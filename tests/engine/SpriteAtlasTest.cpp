/*
 * Checks that an atlas file either adds all its frames to the shared frame cache or logs a reason
 * and adds none. Two helpers build atlas text from a picture name and frame rectangles, and the
 * fixture supplies a 128 x 64 picture for them to refer to. Each test writes an atlas beside that
 * picture, loads it and then looks in the cache.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SpriteAtlas.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/PngHeader.h"
#include "support/TemporaryResourceRoot.h"

namespace {

std::string atlas(const std::string& texture, const std::string& frames) {
    return "<plist version=\"1.0\"><dict><key>texture</key><string>" + texture +
           "</string><key>frames</key><dict>" + frames + "</dict></dict></plist>";
}

// Frames are plain strings that can be joined with +, so one atlas can hold several, good and bad
// together.
std::string frame(const std::string& name, int x, int y, int width, int height) {
    return "<key>" + name + "</key><dict><key>x</key><integer>" + std::to_string(x) +
           "</integer><key>y</key><integer>" + std::to_string(y) +
           "</integer><key>width</key><integer>" + std::to_string(width) +
           "</integer><key>height</key><integer>" + std::to_string(height) + "</integer></dict>";
}

class SpriteAtlasTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resources_.write("Common/Common_1.png", pngHeader(128, 64));
    }
    // Both caches are singletons that outlive the test. Frames left behind would upset the exact
    // counts in the next test, so they are cleared before the engine fixture is taken down.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        EngineFixture::TearDown();
    }

    TemporaryResourceRoot resources_{"atlases"};
};

TEST_F(SpriteAtlasTest, AddsEveryFrameWithItsRectangleInThePictureBesideTheAtlas) {
    resources_.write(
        "Common/Common_1.plist",
        atlas("Common_1.png", frame("dot.png", 0, 0, 16, 16) + frame("bar.png", 16, 8, 112, 56)));
    ASSERT_TRUE(engine::SpriteAtlas::addFramesFromFile("res/Common/Common_1.plist"));
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_EQ(cache->getSpriteFrameCount(), 2u);
    engine::SpriteFrame* bar = cache->getSpriteFrameByName("bar.png");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getRect(), engine::Rect(16, 8, 112, 56));
    EXPECT_EQ(bar->getOriginalSize(), engine::Size(112, 56));
    // Both frames share one texture, so the picture is not loaded once per frame.
    EXPECT_EQ(bar->getTexture(), cache->getSpriteFrameByName("dot.png")->getTexture());
}

TEST_F(SpriteAtlasTest, BrokenAtlasesAreLoggedAndAddNothing) {
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // The wide frame goes one pixel too far, 100 + 29 = 129 against a width of 128. A valid
    // dot.png stands before it in the same atlas, so a count of 0 shows that frames are not added
    // until the whole atlas has been checked.
    const Case cases[] = {
        {"not a property list", "frames?", "is no atlas"},
        {"no frames", "<plist><dict><key>texture</key><string>Common_1.png</string></dict></plist>",
         "it needs a texture and frames"},
        {"a missing picture", atlas("Other.png", frame("dot.png", 0, 0, 1, 1)),
         "cannot load its picture Other.png"},
        {"a frame outside the picture",
         atlas("Common_1.png", frame("dot.png", 0, 0, 1, 1) + frame("wide.png", 100, 0, 29, 4)),
         "bad frame wide.png"},
        {"a negative rectangle", atlas("Common_1.png", frame("dot.png", -1, 0, 1, 1)),
         "bad frame dot.png"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        resources_.write("Common/Broken.plist", broken.text);
        // Made anew for each case, so a message from an earlier atlas cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(engine::SpriteAtlas::addFramesFromFile("Common/Broken.plist"));
        EXPECT_TRUE(log.contains(broken.logged));
        EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    }
    LogCapture log;
    EXPECT_FALSE(engine::SpriteAtlas::addFramesFromFile("Common/Missing.plist"));
    EXPECT_TRUE(log.contains("file not found"));
}

}  // namespace
