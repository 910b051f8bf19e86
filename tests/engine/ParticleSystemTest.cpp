/*
 * Checks that particle systems read their settings from plist files, emit by them, and cope with
 * files that cannot be used. The fixture writes one good and two faulty descriptions into a
 * temporary resource root, and step() moves the engine on so that particle counts can be compared
 * with rate times time. Descriptions are cached between creations, and a failure is logged once
 * per file, so tests of faults look at the captured log as well as the result. The last tests
 * exercise PropertyList, the plist parser, directly on text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/PropertyList.h"
#include "engine/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TemporaryResourceRoot.h"

namespace {

// The particle counts in the tests rest on these numbers: 20 particles a second living 1.5 s
// settle at 30 alive, below the limit of 40. A duration of -1 reads as DURATION_INFINITY, so
// emission goes on until it is stopped.
const char* const kHalo = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>totalParticles</key><integer>40</integer>
    <key>duration</key><real>-1</real>
    <key>emissionRate</key><real>20</real>
    <key>lifespan</key><real>1.5</real>
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>360</real>
    <key>speed</key><real>12</real>
    <key>gravity</key><array><real>0</real><real>-5</real></array>
    <key>startSize</key><real>32</real>
    <key>startColor</key><array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>
    <key>additiveBlending</key><true/>
</dict>
</plist>
)";

class ParticleSystemTest : public EngineFixture {
protected:
    // The two faulty files differ in kind: in broken.plist a key has no value, so parsing fails,
    // while wrongKind.plist parses well but holds text where a number is needed.
    void SetUp() override {
        EngineFixture::SetUp();
        resources_.write("particle/halo.plist", kHalo);
        resources_.write("particle/broken.plist", "<plist><dict><key>speed</key></dict></plist>");
        resources_.write("particle/wrongKind.plist",
                         "<plist><dict><key>speed</key><string>fast</string></dict></plist>");
    }

    TemporaryResourceRoot resources_{"particles"};
};

TEST_F(ParticleSystemTest, ReadsItsDescriptionFromTheParticleFolder) {
    engine::ParticleSystem* halo = engine::ParticleSystem::create("res/particle/halo.plist");
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(halo->getEmissionRate(), 20);
    EXPECT_FLOAT_EQ(halo->getLife(), 1.5f);
    EXPECT_FLOAT_EQ(halo->getAngleVar(), 360);
    EXPECT_EQ(halo->getGravity(), engine::Vec2(0, -5));
    EXPECT_EQ(halo->getStartColor(), engine::Color4F(1, 0.5f, 0, 1));
    EXPECT_TRUE(halo->isAdditiveBlending());
    EXPECT_EQ(halo->getDuration(), engine::ParticleSystem::DURATION_INFINITY);
}

TEST_F(ParticleSystemTest, MissingOrInvalidDescriptionsGiveNullAndALogLine) {
    LogCapture capture;
    EXPECT_EQ(engine::ParticleSystem::create("res/particle/missing.plist"), nullptr);
    EXPECT_EQ(engine::ParticleSystem::create("res/particle/broken.plist"), nullptr);
    EXPECT_EQ(engine::ParticleSystem::create("res/particle/wrongKind.plist"), nullptr);
    // One line for each of the three failures; the text checked next belongs to wrongKind.plist.
    EXPECT_EQ(capture.lines().size(), 3u);
    EXPECT_TRUE(capture.contains("key speed has the wrong kind of value"));
}

TEST_F(ParticleSystemTest, KeepsWhatTheRendererSetsAndEmitsWhileOnStage) {
    engine::ParticleSystem* trail = engine::ParticleSystem::create("res/particle/halo.plist");
    // Nothing else holds the system while it is off stage, so the test keeps its own reference
    // across the steps and gives it back at the end.
    trail->retain();
    engine::Texture2D* texture = engine::Texture2D::createWithSize(128, 128);
    trail->setTextureWithRect(texture, engine::Rect(0, 0, 64, 64));
    // Values set after creation have to replace those of the description, which gave orange, a
    // gravity of (0, -5) and an angle of 90.
    trail->setStartColor(engine::Color4F::GREEN);
    trail->setGravity(engine::Vec2(-3, 4));
    trail->setAngle(270);
    EXPECT_EQ(trail->getTexture(), texture);
    EXPECT_EQ(trail->getTextureRect(), engine::Rect(0, 0, 64, 64));
    EXPECT_EQ(trail->getStartColor(), engine::Color4F::GREEN);

    // Off stage no time passes for the system, so even a full second emits nothing.
    step(1.0f);
    EXPECT_EQ(trail->getParticleCount(), 0);
    scene()->addChild(trail);
    step(0.5f);
    // 0.5 s at 20 a second makes 10.
    EXPECT_EQ(trail->getParticleCount(), 10);
    step(1.5f);  // only the last 1.5 s of emission are alive, capped at 40
    // 40 have been emitted in 2 s, and the first 10 have outlived their 1.5 s.
    EXPECT_EQ(trail->getParticleCount(), 30);
    // Stopping ends emission but leaves living particles to run out. One second later those from
    // the last 0.5 s before the stop remain, 0.5 × 20 = 10.
    trail->stopSystem();
    step(1.0f);
    EXPECT_FALSE(trail->isActive());
    EXPECT_EQ(trail->getParticleCount(), 10);
    trail->release();
}

TEST_F(ParticleSystemTest, AnEmptySystemEmitsNothingUntilAFileGivesItADescription) {
    engine::ParticleSystem* slot = engine::ParticleSystem::create();
    ASSERT_NE(slot, nullptr);
    scene()->addChild(slot);
    step(1.0f);
    EXPECT_EQ(slot->getParticleCount(), 0);
    EXPECT_EQ(slot->getTexture(), nullptr);

    // Loading into a system already on stage starts its clock again: a second has passed by now,
    // yet the elapsed time must read 0.
    EXPECT_TRUE(slot->initWithFile("res/particle/halo.plist"));
    EXPECT_EQ(slot->getDescriptionFile(), "res/particle/halo.plist");
    EXPECT_FLOAT_EQ(slot->getElapsed(), 0);
    step(0.5f);
    EXPECT_EQ(slot->getParticleCount(), 10);
}

TEST_F(ParticleSystemTest, AFileThatCannotBeReadChangesNothing) {
    engine::ParticleSystem* trail = engine::ParticleSystem::create("res/particle/halo.plist");
    // A colour that differs from the file's, so a reload that touched the settings before failing
    // would be seen.
    trail->setStartColor(engine::Color4F::GREEN);
    trail->retain();
    scene()->addChild(trail);
    step(0.5f);
    LogCapture capture;
    for (const char* file : {"res/particle/missing.plist", "res/particle/broken.plist",
                             "res/particle/wrongKind.plist"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(trail->initWithFile(file));
        EXPECT_EQ(trail->getDescriptionFile(), "res/particle/halo.plist");
        EXPECT_EQ(trail->getStartColor(), engine::Color4F::GREEN);
        // The faulty files both name the speed key, so a half-applied description would show here.
        EXPECT_FLOAT_EQ(trail->getSpeed(), 12);
        // The living particles have to survive the failed load too; no step is taken in the loop,
        // so the count stays at 10.
        EXPECT_EQ(trail->getParticleCount(), 10);
    }
    EXPECT_EQ(capture.lines().size(), 3u);
    trail->release();
}

TEST_F(ParticleSystemTest, AFileThatCannotBeUsedIsLoggedOnceWithItsNameAndFault) {
    struct Case {
        const char* file;
        std::optional<std::string> bytes;  // none: there is no such file
        const char* fault;
    };
    const Case cases[] = {
        {"absent.plist", std::nullopt, "file not found"},
        {"truncated.plist", "<plist>\n<dict>\n<key>speed</key>\n<real>1",
         "truncated at line 4 (Start-end tags mismatch)"},
        {"cutInATag.plist", "<plist>\n<dict>\n<key>speed</key>\n<re",
         "truncated at line 4 (Error parsing start element tag)"},
        {"malformed.plist", "<plist>\n<dict>\n<key>speed</key>\n<real>1</rea>\n</dict>\n</plist>\n",
         "malformed at line 4 (Start-end tags mismatch)"},
        {"empty.plist", "\n", "the file is empty"},
        {"array.plist", "<plist><array/></plist>", "not a dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = std::string("res/particle/") + c.file;
        if (c.bytes) {
            resources_.write(std::string("particle/") + c.file, *c.bytes);
        }
        LogCapture capture;
        // Every attempt must fail, but the log may hold a single line after all three, so the
        // fault has to be remembered by file.
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_EQ(engine::ParticleSystem::create(name), nullptr);
        }
        EXPECT_EQ(capture.texts(),
                  std::vector<std::string>{"ParticleSystem: cannot read " + name + ": " + c.fault});
    }
}

TEST_F(ParticleSystemTest, ADescriptionIsReadOncePerFileUntilTheCacheIsEmptied) {
    ASSERT_NE(engine::ParticleSystem::create("res/particle/halo.plist"), nullptr);
    resources_.write("particle/halo.plist",
                     "<plist><dict><key>totalParticles</key><integer>7</integer></dict></plist>");
    // The file now says 7, but the cached description still answers with 40.
    EXPECT_EQ(engine::ParticleSystem::create("res/particle/halo.plist")->getTotalParticles(), 40);

    {
        // The same name under another resource root is another file.
        TemporaryResourceRoot other("particles-other");
        other.write("particle/halo.plist",
                    "<plist><dict><key>totalParticles</key><integer>3</integer></dict></plist>");
        EXPECT_EQ(engine::ParticleSystem::create("res/particle/halo.plist")->getTotalParticles(),
                  3);
    }

    // The first root is back in force here, and with the cache emptied its rewritten file is read
    // at last.
    engine::ParticleSystem::removeCachedDescriptions();
    EXPECT_EQ(engine::ParticleSystem::create("res/particle/halo.plist")->getTotalParticles(), 7);
}

TEST(PropertyList, ReadsNestedDictionariesAndArraysInDocumentOrder) {
    const engine::PropertyList frames = engine::PropertyList::parse(
        "<plist><dict><key>frames</key><dict><key>b.png</key><dict><key>rotated</key><false/>"
        "</dict><key>a.png</key><array><integer>3</integer><string>x</string></array></dict>"
        "</dict></plist>");
    ASSERT_TRUE(frames.isDictionary());
    const engine::PropertyList* inner = frames.find("frames");
    ASSERT_NE(inner, nullptr);
    // b.png comes before a.png in the text, so sorted keys would fail this check.
    EXPECT_EQ(inner->keys(), (std::vector<std::string>{"b.png", "a.png"}));
    EXPECT_FALSE(inner->find("b.png")->find("rotated")->asBool());
    // An integer element can be read as a real.
    EXPECT_EQ(inner->find("a.png")->items()[0].asReal(), 3);
    EXPECT_EQ(inner->find("a.png")->items()[1].asString(), "x");
    EXPECT_EQ(frames.find("missing"), nullptr);
}

TEST(PropertyList, MalformedTextGivesNoValueAndSaysWhy) {
    std::string error;
    // The error argument may be left out, as in the test above; when given, it receives the
    // reason.
    EXPECT_TRUE(engine::PropertyList::parse("<plist><dict>", &error).isNone());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(engine::PropertyList::parse("<other/>", &error).isNone());
    EXPECT_TRUE(engine::PropertyList::parse("<plist><color/></plist>", &error).isNone());
    // An exact match after three failures, so each parse must replace the earlier message and not
    // add to it.
    EXPECT_EQ(error, "unknown element <color>");
}

}  // namespace
