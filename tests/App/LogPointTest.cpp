/*
 * Sends login records to a listener on the same machine and compares the text that getParamString
 * returns with what is logged and posted. LogPoint is one object for the whole process, so the
 * fixture points it at the listener before each test and puts the former endpoint back afterwards.
 * One call both builds the record and posts it, so a test takes each arriving request with
 * nextRequest() before it looks at the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LogPoint.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpListener.h"
#include "support/RefusingPort.h"

namespace {

// The uid is right-aligned in a field of 64: 62 spaces and two digits.
const std::string kPaddedUid42 = std::string(62, ' ') + "42";

class LogPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousEndpoint_ = LogPoint::GetSingle().getEndpoint();
        LogPoint::GetSingle().setEndpoint(listener_.url(""));
    }
    void TearDown() override { LogPoint::GetSingle().setEndpoint(previousEndpoint_); }

    // The record of a player without a Java side: no device id, no version.
    static std::string recordOf(const std::string& uid, const std::string& ip,
                                const std::string& connection, const std::string& ext) {
        return "uid=" + uid + "&prod=4&deviceId=&country=ID&ip=" + ip +
               "&version=&platform=android&step=LOGIN&connection=" + connection +
               "&networkStatus=1&gaid=gaid&ext=" + ext;
    }

    LoopbackHttpListener listener_;
    std::string previousEndpoint_;
};

TEST_F(LogPointTest, PostsTheRecordAsItIsFormattedToClientLoading) {
    const LogCapture log;
    const std::string record =
        LogPoint::GetSingle().getParamString({42, "10.0.0.5", ""}, "LOGIN", "");
    const std::string expected = recordOf(kPaddedUid42, "10.0.0.5", "0.0.0.0:9876:undef", "{}");
    EXPECT_EQ(record, expected);
    EXPECT_TRUE(log.contains("LogPoint: " + expected));

    const std::optional<LoopbackHttpListener::Request> request = listener_.nextRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, "/client/loading");
    EXPECT_EQ(request->body, expected);
}

TEST_F(LogPointTest, NamesTheHostAndTheExtraTextWhenGiven) {
    struct Case {
        LogPoint::Client client;
        std::string ext;
        std::string expected;
    };
    // Both ends of the uid's range fill the same 64 places: 63 spaces and one digit for 0, 44
    // spaces and 20 digits for the largest 64-bit value.
    const Case cases[] = {
        {{0, "", "game.example"},
         "a=b",
         recordOf(std::string(63, ' ') + "0", "", "game.example:9876:undef", "a=b")},
        {{18446744073709551615ull, "127.0.0.1", "127.0.0.1"},
         "{}",
         recordOf(std::string(44, ' ') + "18446744073709551615", "127.0.0.1",
                  "127.0.0.1:9876:undef", "{}")},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(LogPoint::GetSingle().getParamString(test.client, "LOGIN", test.ext),
                  test.expected);
        const std::optional<LoopbackHttpListener::Request> request = listener_.nextRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->body, test.expected);
    }
}

TEST_F(LogPointTest, ALongRecordIsCutToItsLimit) {
    const LogCapture quiet;
    const std::string record =
        LogPoint::GetSingle().getParamString({42, "", ""}, "LOGIN", std::string(9000, 'x'));
    // The extra text carries the record past the limit. The posted body is compared with the
    // returned text, so the cut has to come before the post.
    EXPECT_EQ(record.size(), LogPoint::kMaxRecordLength);
    const std::optional<LoopbackHttpListener::Request> request = listener_.nextRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, record);
}

TEST_F(LogPointTest, ADeadEndpointChangesNothing) {
    const RefusingPort refusing;
    LogPoint::GetSingle().setEndpoint("http://127.0.0.1:" + refusing.port());
    // A refused connection is not reported to the caller, who still gets the whole record.
    const std::string refused = LogPoint::GetSingle().getParamString({42, "", ""}, "LOGIN", "");
    EXPECT_EQ(refused, recordOf(kPaddedUid42, "", "0.0.0.0:9876:undef", "{}"));

    // From here on the listener takes posts without answering them. The second call must still get
    // through although the first never had its answer.
    listener_.stopAnswering();
    LogPoint::GetSingle().setEndpoint(listener_.url(""));
    LogPoint::GetSingle().getParamString({42, "", ""}, "LOGIN", "");
    ASSERT_TRUE(listener_.nextRequest()) << "an unanswered post holds nobody up";
    LogPoint::GetSingle().getParamString({42, "", ""}, "LOGIN", "");
    EXPECT_TRUE(listener_.nextRequest());
}

}  // namespace
