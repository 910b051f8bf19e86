/*
 * Checks what reaches the log sink from the engine log, the platform log and ENGINE_ASSERT. A
 * LogCapture stands in as the sink for its scope and collects the lines, which the tests then
 * compare by channel, text, priority and tag. The sink is shared by the whole program, so each
 * replacement has to be undone before the next test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

TEST(EngineLog, FormatsLikePrintf) {
    LogCapture capture;
    engine::log("%s=%d", "count", 42);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].channel, engine::LogChannel::Engine);
    EXPECT_EQ(capture.lines()[0].text, "count=42");
}

TEST(EngineLog, PlatformLogKeepsPriorityAndTag) {
    LogCapture capture;
    engine::platformLog(engine::LogPriority::Warn, "JniController", "missing %s", "method");
    ASSERT_EQ(capture.lines().size(), 1u);
    const engine::LogLine line = capture.lines()[0];
    EXPECT_EQ(line.channel, engine::LogChannel::Platform);
    EXPECT_EQ(line.priority, engine::LogPriority::Warn);
    EXPECT_EQ(line.tag, "JniController");
    EXPECT_EQ(line.text, "missing method");
}

TEST(EngineLog, LongLinesAreNotCut) {
    LogCapture capture;
    const std::string text(10000, 'x');
    engine::log("%s", text.c_str());
    // at(0) throws if nothing was captured, where an index would be undefined.
    EXPECT_EQ(capture.texts().at(0), text);
}

TEST(EngineAssert, FailedAssertionLogsTwoLinesAndExecutionGoesOn) {
    LogCapture capture;
    bool reachedAfter = false;
    // A false condition must only log; if it threw or aborted, the flag below would stay false.
    ENGINE_ASSERT(1 + 1 == 3, "arithmetic holds");
    reachedAfter = true;

    EXPECT_TRUE(reachedAfter);
    const std::vector<engine::LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].channel, engine::LogChannel::Engine);
    EXPECT_EQ(lines[0].text, "Assert failed: arithmetic holds");
    EXPECT_EQ(lines[1].channel, engine::LogChannel::Platform);
    // TestBody is the function GoogleTest generates for a test. The line number is left out, so
    // edits above do not break the check.
    EXPECT_NE(lines[1].text.find("LogTest.cpp function:TestBody line:"), std::string::npos);
}

using EngineAssertInTheLibrary = EngineFixture;

// The library's log lines must not carry the build machine's source folder.
TEST_F(EngineAssertInTheLibrary, NamesItsSourceFileFromTheProjectRoot) {
    LogCapture capture;
    // A null child trips an assertion inside the library, whose second line carries the source
    // location.
    engine::Node::create()->addChild(nullptr);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_THAT(capture.lines()[1].text,
                ::testing::StartsWith("engine/Node.cpp function:addChild line:"));
}

TEST(EngineAssert, PassingAssertionLogsNothing) {
    LogCapture capture;
    ENGINE_ASSERT(true, "never shown");
    EXPECT_TRUE(capture.lines().empty());
}

TEST(EngineLog, RestoringTheSinkStopsCapturing) {
    std::vector<std::string> outer;
    engine::LogSink previous =
        engine::setLogSink([&](const engine::LogLine& line) { outer.push_back(line.text); });
    {
        LogCapture inner;
        engine::log("inner");
        EXPECT_EQ(inner.texts(), std::vector<std::string>{"inner"});
    }
    engine::log("outer");
    // The sink refers to the local vector, so it has to be replaced before that vector goes away.
    engine::setLogSink(std::move(previous));
    EXPECT_EQ(outer, std::vector<std::string>{"outer"});
}

}  // namespace
