/*
 * Loads pictures from the shipped resources through the texture cache and checks their dimensions,
 * so a replaced picture of the wrong shape fails here.
 */
#include <gtest/gtest.h>

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

class ShippedPicturesTest : public EngineFixture {
protected:
    ScopedResourceRoot shipped_{shippedResourceRoot()};
};

// A power of two has a single bit set, so clearing its lowest bit leaves 0: 256 & 255 is 0, while
// 96 & 95 is 64. Zero would pass that test too, hence the check for a positive side.
bool isPowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

TEST_F(ShippedPicturesTest, TheBattleBackgroundRepeatsAsATextureMust) {
    engine::Texture2D* background =
        engine::TextureCache::getInstance()->addImage("res/skin_bg.png");
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(isPowerOfTwo(background->getPixelsWide())) << background->getPixelsWide();
    EXPECT_TRUE(isPowerOfTwo(background->getPixelsHigh())) << background->getPixelsHigh();
}

TEST_F(ShippedPicturesTest, TheTutorialPicturesAreLandscapeLikeTheScreensTheyCover) {
    for (const char* name : {"res/guide/guide_intro.png", "res/guide/guide.png"}) {
        SCOPED_TRACE(name);
        engine::Texture2D* picture = engine::TextureCache::getInstance()->addImage(name);
        ASSERT_NE(picture, nullptr);
        // Strictly wider than high, so a square picture fails as well.
        EXPECT_GT(picture->getPixelsWide(), picture->getPixelsHigh());
    }
}

}  // namespace
