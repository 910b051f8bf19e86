/*
 * Checks how the frame cache reads an atlas whose rectangles are arrays of four numbers, including
 * turned and trimmed frames. The helpers nest: a rectangle goes into a frame entry, entries go
 * into a frames dictionary and that goes into the property list wrapper, so a test can break one
 * layer and keep the rest valid. A file that is no atlas adds nothing, whereas a bad entry in a
 * good atlas is skipped and its neighbours are still added. Both cases return false and log a
 * line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/PngHeader.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// Takes whatever should stand at the top level, so tests can also pass an array or leave out the
// picture's name.
std::string atlas(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
}

// The picture name is relative to the atlas's folder. It defaults to the one the fixture writes;
// another name gives an atlas whose picture does not exist.
std::string framesOf(const std::string& frames, const std::string& picture = "sheet.png") {
    return atlas("<dict><key>texture</key><string>" + picture + "</string><key>frames</key><dict>" +
                 frames + "</dict></dict>");
}

std::string rectOf(int x, int y, int width, int height) {
    return "<key>rect</key><array><integer>" + std::to_string(x) + "</integer><integer>" +
           std::to_string(y) + "</integer><integer>" + std::to_string(width) +
           "</integer><integer>" + std::to_string(height) + "</integer></array>";
}

// A valid frame at the picture's corner. The failure tests place it beside the faulty part, to
// show whether good frames survive the fault.
const std::string kBall = "<key>ball.png</key><dict>" + rectOf(0, 0, 64, 64) + "</dict>";

class SpriteFrameCacheTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Bounds for the rectangles in the tests: x plus width may reach 256 and y plus height
        // 128.
        resources_.write("skin/sheet.png", pngHeader(256, 128));
    }
    // Frames and textures sit in singletons that later tests share, so both are emptied here while
    // the engine is still set up.
    void TearDown() override {
        cache()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        EngineFixture::TearDown();
    }

    static engine::SpriteFrameCache* cache() { return engine::SpriteFrameCache::getInstance(); }

    TemporaryResourceRoot resources_{"atlas"};
};

TEST_F(SpriteFrameCacheTest, LoadsEveryFrameOfAnAtlasFromItsPicture) {
    // Three entries for three rules: the ball gives only a rectangle, the icon is stored turned,
    // and the third was trimmed and names its full size and offset itself.
    resources_.write(
        "skin/sheet.plist",
        framesOf(kBall + "<key>icon.png</key><dict>" + rectOf(64, 0, 40, 20) +
                 "<key>rotated</key><true/></dict>"
                 "<key>trimmed.png</key><dict>" +
                 rectOf(104, 0, 30, 30) +
                 "<key>rotated</key><false/><key>originalSize</key><array><real>36</real>"
                 "<real>34</real></array><key>offset</key><array><integer>1</integer>"
                 "<integer>-2</integer></array></dict>"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("res/skin/sheet.plist"));
    EXPECT_EQ(cache()->getSpriteFrameCount(), 3u);

    const engine::SpriteFrame* ball = cache()->getSpriteFrameByName("ball.png");
    ASSERT_NE(ball, nullptr);
    // The atlas was loaded with the res/ prefix and this path has none, yet both must lead to the
    // same cached texture. The comparison is between pointers, not contents.
    EXPECT_EQ(ball->getTexture(), engine::TextureCache::getInstance()->addImage("skin/sheet.png"));
    EXPECT_EQ(ball->getRect(), engine::Rect(0, 0, 64, 64));
    EXPECT_FALSE(ball->isRotated());
    // With no originalSize in the entry, the size comes from the rectangle.
    EXPECT_EQ(ball->getOriginalSize(), engine::Size(64, 64));

    // A frame stored turned shows its rectangle's sides the other way round.
    const engine::SpriteFrame* icon = cache()->getSpriteFrameByName("icon.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isRotated());
    EXPECT_EQ(icon->getRect(), engine::Rect(64, 0, 40, 20));
    EXPECT_EQ(icon->getOriginalSize(), engine::Size(20, 40));

    const engine::SpriteFrame* trimmed = cache()->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    // Given sizes win over the rectangle: 30 x 30 is what the picture holds, 36 x 34 the size
    // before trimming.
    EXPECT_EQ(trimmed->getOriginalSize(), engine::Size(36, 34));
    EXPECT_EQ(trimmed->getOffset(), engine::Vec2(1, -2));

    EXPECT_EQ(cache()->getSpriteFrameByName("missing.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName(""), nullptr);
}

// The frame added by hand is 8 x 8 and the atlas's is 64 x 64, so the rectangle tells which one
// the name now leads to. A count of 1 shows that the old entry was replaced and not kept beside
// the new one.
TEST_F(SpriteFrameCacheTest, AtlasFramesReplaceFramesOfTheSameName) {
    engine::Texture2D* other = engine::Texture2D::createWithSize(8, 8);
    cache()->addSpriteFrame(engine::SpriteFrame::createWithTexture(other, {0, 0, 8, 8}),
                            "ball.png");
    resources_.write("skin/sheet.plist", framesOf(kBall));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("skin/sheet.plist"));
    EXPECT_EQ(cache()->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache()->getSpriteFrameByName("ball.png")->getRect(), engine::Rect(0, 0, 64, 64));
}

TEST_F(SpriteFrameCacheTest, FileThatIsNoAtlasAddsNothing) {
    struct Case {
        const char* label;
        const char* file;
        std::string text;
    };
    const Case cases[] = {
        {"missing file", "skin/none.plist", ""},
        {"not XML", "skin/text.plist", "frames: ball.png"},
        {"no picture named", "skin/nopicture.plist",
         atlas("<dict><key>frames</key><dict>" + kBall + "</dict></dict>")},
        {"picture missing", "skin/lost.plist", framesOf(kBall, "lost.png")},
        {"frames no dictionary", "skin/array.plist",
         atlas("<dict><key>texture</key><string>sheet.png</string><key>frames</key>"
               "<array/></dict>")},
        {"top level no dictionary", "skin/top.plist", atlas("<array/>")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // Empty text marks the case in which the file must not exist, so nothing is written for
        // it.
        if (!test.text.empty()) {
            resources_.write(test.file, test.text);
        }
        LogCapture capture;
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(test.file));
        EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
        // The log has to name the file, whatever the reason for refusing it.
        EXPECT_TRUE(capture.contains(test.file));
    }
}

TEST_F(SpriteFrameCacheTest, SkipsFrameEntriesThatDescribeNoFrameOfThePicture) {
    struct Case {
        const char* label;
        std::string entry;
    };
    // Each entry breaks one rule. Two rectangles start inside the picture and end outside it: 250
    // + 8 = 258 is beyond the width of 256, and 100 + 29 = 129 is one past the height of 128.
    // Optional keys count too, so a wrong rotated, originalSize or offset rejects an entry whose
    // rectangle is fine.
    const Case cases[] = {
        {"no rect", "<dict/>"},
        {"entry no dictionary", "<string>0 0 10 10</string>"},
        {"three numbers",
         "<dict><key>rect</key><array><integer>0</integer><integer>0</integer>"
         "<integer>8</integer></array></dict>"},
        {"text in rect",
         "<dict><key>rect</key><array><integer>0</integer><string>0</string>"
         "<integer>8</integer><integer>8</integer></array></dict>"},
        {"beyond the right edge", "<dict>" + rectOf(250, 0, 8, 8) + "</dict>"},
        {"beyond the bottom", "<dict>" + rectOf(0, 100, 8, 29) + "</dict>"},
        {"negative corner", "<dict>" + rectOf(-1, 0, 8, 8) + "</dict>"},
        {"empty area", "<dict>" + rectOf(0, 0, 0, 8) + "</dict>"},
        {"rotated as text",
         "<dict>" + rectOf(0, 0, 8, 8) + "<key>rotated</key><string>yes</string></dict>"},
        {"zero original size", "<dict>" + rectOf(0, 0, 8, 8) +
                                   "<key>originalSize</key><array><integer>0</integer>"
                                   "<integer>8</integer></array></dict>"},
        {"one offset number", "<dict>" + rectOf(0, 0, 8, 8) +
                                  "<key>offset</key><array><integer>0</integer></array></dict>"},
        {"infinite size",
         "<dict><key>rect</key><array><integer>0</integer><integer>0</integer>"
         "<real>inf</real><integer>8</integer></array></dict>"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        // The bad entry comes before the good one, so finding the ball afterwards shows that
        // reading went on past the fault.
        resources_.write("skin/sheet.plist", framesOf("<key>bad.png</key>" + test.entry + kBall));
        LogCapture capture;
        // False here does not mean that nothing was loaded: the result reports the skipped entry,
        // although the ball is now in the cache.
        EXPECT_FALSE(cache()->addSpriteFramesWithFile("skin/sheet.plist"));
        EXPECT_EQ(cache()->getSpriteFrameByName("bad.png"), nullptr);
        EXPECT_NE(cache()->getSpriteFrameByName("ball.png"), nullptr);
        EXPECT_TRUE(capture.contains("bad.png"));
        // Removes the ball before the next case, which could otherwise find the one left over from
        // this round.
        cache()->removeSpriteFrames();
    }
}

}  // namespace
