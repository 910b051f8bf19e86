/*
 * Runs the HTTP client against listeners on the local machine and checks what is sent, what comes
 * back and on which thread. A request goes out in the background, and its answer is handed to the
 * scheduler, so a callback runs only when the test steps a frame. Tests that expect an answer
 * therefore step until it arrives or a time limit passes. The listener keeps the requests it has
 * seen for nextRequest, which lets a test wait for an arrival without stepping. The last two tests
 * end a client while requests are still open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpListener.h"
#include "support/RefusingPort.h"

namespace {

using namespace std::chrono_literals;

// What reached a response callback, and on which thread.
struct Answer {
    // A copy, because the callback receives its response only by reference.
    engine::HttpResponse response;
    std::thread::id thread;
};

class HttpClientTest : public EngineFixture {
protected:
    static engine::Scheduler& mainThread() {
        return *engine::Director::getInstance()->getScheduler();
    }

    // Has no callback; wrap the result in answered() when the test needs the response.
    engine::HttpRequest post(const std::string& url, std::string body) {
        engine::HttpRequest request;
        request.url = url;
        request.method = engine::HttpRequest::Method::POST;
        request.body = std::move(body);
        return request;
    }

    // A request whose answer lands in answers_.
    engine::HttpRequest answered(engine::HttpRequest request) {
        // The thread is noted inside the callback, so the tests can tell where it really ran.
        request.onResponse = [this](const engine::HttpResponse& response) {
            answers_.push_back({response, std::this_thread::get_id()});
        };
        return request;
    }

    // Steps frames until `done`; false when it has not come about within the listener's wait.
    bool stepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + LoopbackHttpListener::kWait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // The step is what runs callbacks that are waiting. The short sleep gives the
            // background work time to get on, so that the loop does not spin through thousands of
            // frames.
            step(0.016f);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    bool answersReach(std::size_t count) {
        return stepUntil([&] { return answers_.size() >= count; });
    }

    LoopbackHttpListener listener_;
    // Needs no lock, since callbacks run inside step on the test's own thread.
    std::vector<Answer> answers_;
};

TEST_F(HttpClientTest, PostReachesTheListenerWithItsExactBody) {
    engine::HttpClient client(mainThread());
    // Sent as it stands: nothing is encoded, and a long body is not held back.
    const std::string body = "uid=" + std::string(62, ' ') +
                             "42&ext={}&note=a+b%20c =\xe4\xb8\xad" + std::string(3000, 'x');
    client.send(post(listener_.url("/client/loading"), body));
    const std::optional<LoopbackHttpListener::Request> request = listener_.nextRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, "/client/loading");
    EXPECT_EQ(request->body, body);
}

TEST_F(HttpClientTest, TheCallbackRunsOnTheMainThreadWithStatusAndBodyAtAFrameStep) {
    engine::HttpClient client(mainThread());
    listener_.answerWith(201, "made");
    // No method is set, which makes this a GET.
    engine::HttpRequest request;
    request.url = listener_.url("/status?of=me");
    client.send(answered(std::move(request)));
    const std::optional<LoopbackHttpListener::Request> seen = listener_.nextRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "GET");
    EXPECT_EQ(seen->path, "/status?of=me");
    // The request has reached the listener, so an answer may already be back. Without a frame step
    // the callback must not have run.
    EXPECT_TRUE(answers_.empty());

    ASSERT_TRUE(answersReach(1));
    EXPECT_EQ(answers_[0].thread, std::this_thread::get_id());
    EXPECT_EQ(answers_[0].response.status, 201);
    EXPECT_EQ(answers_[0].response.body, "made");
    EXPECT_EQ(answers_[0].response.error, "");
}

TEST_F(HttpClientTest, AFailedRequestAnswersWithNoStatusAndTheClientGoesOnWorking) {
    LoopbackHttpListener silent;
    silent.stopAnswering();
    LoopbackHttpListener oversized;
    // One byte over the limit, the smallest body that has to be refused.
    oversized.answerWith(200, std::string(engine::HttpClient::kMaxResponseBytes + 1, 'o'));
    const RefusingPort refusing;
    struct Case {
        const char* name;
        std::string url;
    };
    const Case cases[] = {
        {"closed port", "http://127.0.0.1:" + refusing.port() + "/client/loading"},
        {"never answers", silent.url("/client/loading")},
        {"body too large", oversized.url("/big")},
        {"malformed URL", "http://[::1"},
        {"not HTTP", "file:///etc/hostname"},
    };
    // The short time-out ends the case that never answers, and must do so before stepUntil gives
    // up.
    engine::HttpClient client(mainThread(), 1s);
    listener_.answerWith(200, "fine");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.clear();
        // A new capture for each case keeps log lines from the case before out of the check.
        LogCapture capture;
        client.send(answered(post(c.url, "a=1")));
        ASSERT_TRUE(answersReach(1));
        // Every kind of failure looks the same to the caller: status 0, an empty body and a
        // non-empty error.
        EXPECT_EQ(answers_[0].response.status, 0);
        EXPECT_EQ(answers_[0].response.body, "");
        EXPECT_NE(answers_[0].response.error, "");
        EXPECT_TRUE(capture.contains("HttpClient: POST " + c.url + " failed"));

        // Sent through the same client, to show that the failure before it did not stop the
        // background work.
        client.send(answered(post(listener_.url("/after"), "b=2")));
        ASSERT_TRUE(answersReach(2));
        EXPECT_EQ(answers_[1].response.status, 200);
        EXPECT_EQ(answers_[1].response.body, "fine");
        // Takes this request off the listener, so that none are left over from one case to the
        // next.
        ASSERT_TRUE(listener_.nextRequest());
    }
}

TEST_F(HttpClientTest, AFailedRequestWithoutACallbackLeavesOnlyALogLine) {
    engine::HttpClient client(mainThread());
    LogCapture capture;
    const RefusingPort refusing;
    const std::string url = "http://127.0.0.1:" + refusing.port() + "/client/loading";
    client.send(post(url, "a=1"));
    // There is no callback to wait for, so the log line is the only sign that the request has
    // ended.
    ASSERT_TRUE(stepUntil([&] { return capture.contains("HttpClient: POST " + url + " failed"); }));
    EXPECT_TRUE(answers_.empty());
}

TEST_F(HttpClientTest, RequestsFromTwoThreadsAllArriveAndAnswerOnTheMainThread) {
    engine::HttpClient client(mainThread());
    constexpr int kEach = 20;
    // Runs on both threads at once. Building a request only stores the callback and leaves
    // answers_ alone, so the threads share nothing but the client and the listener.
    auto sender = [&](char name) {
        for (int i = 0; i < kEach; ++i) {
            client.send(answered(post(listener_.url("/from"), name + std::to_string(i))));
        }
    };
    std::thread first(sender, 'a');
    std::thread second(sender, 'b');
    // Both threads use locals of this test by reference and must end before it does.
    first.join();
    second.join();

    std::vector<std::string> bodies;
    for (int i = 0; i < 2 * kEach; ++i) {
        const std::optional<LoopbackHttpListener::Request> request = listener_.nextRequest();
        ASSERT_TRUE(request) << "request " << i;
        bodies.push_back(request->body);
    }
    std::vector<std::string> expected;
    for (char name : {'a', 'b'}) {
        for (int i = 0; i < kEach; ++i) {
            expected.push_back(name + std::to_string(i));
        }
    }
    // Requests from the two threads may interleave in any way, so both lists are sorted and only
    // their content is compared, from "a0" to "b19".
    std::sort(bodies.begin(), bodies.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(bodies, expected);

    ASSERT_TRUE(answersReach(2 * kEach));
    for (const Answer& answer : answers_) {
        EXPECT_EQ(answer.thread, std::this_thread::get_id());
        EXPECT_EQ(answer.response.status, 200);
    }
}

TEST_F(HttpClientTest, ShutdownWithRequestsPendingEndsWithoutWaitingForTheirTimeOut) {
    listener_.stopAnswering();
    // The time-out of 60 s is far longer than the test is willing to wait, so a shutdown that
    // waited for it would be noticed.
    auto client = std::make_unique<engine::HttpClient>(mainThread(), 60s);
    for (int i = 0; i < 3; ++i) {
        client->send(answered(post(listener_.url("/held"), "held")));
    }
    // Once the listener has seen one request, at least one is certainly in progress, and the
    // shutdown has to break it off and not merely empty a queue.
    ASSERT_TRUE(listener_.nextRequest());
    for (int i = 0; i < 5; ++i) {
        client->send(answered(post(listener_.url("/queued"), "queued")));
    }

    LogCapture capture;
    // Runs on another thread so that this one can put a limit on the wait.
    std::future<void> shutdown = std::async(std::launch::async, [&] { client->shutdown(); });
    ASSERT_EQ(shutdown.wait_for(LoopbackHttpListener::kWait), std::future_status::ready);
    // The count covers the requests in progress as well as those still queued: 3 + 5 = 8.
    EXPECT_TRUE(capture.contains("HttpClient: shut down with 8 requests unfinished"));

    // Sending after the shutdown is allowed. The request is dropped with a log line and its
    // callback does not run.
    client->send(answered(post(listener_.url("/late"), "late")));
    EXPECT_TRUE(
        capture.contains("HttpClient: shut down, POST " + listener_.url("/late") + " dropped"));
    // Gives any answer that was already handed to the scheduler a chance to run; unfinished
    // requests must stay silent.
    step(0.016f, 3);
    EXPECT_TRUE(answers_.empty());

    // Shutting down again, and then destroying, has nothing left to do.
    client->shutdown();
    client.reset();
}

TEST_F(HttpClientTest, DestroyingTheClientWithARequestInProgressJoinsItsWorker) {
    listener_.stopAnswering();
    auto client = std::make_unique<engine::HttpClient>(mainThread(), 60s);
    client->send(answered(post(listener_.url("/held"), "held")));
    ASSERT_TRUE(listener_.nextRequest());
    // The destructor has to break off the held request just as shutdown does, here without
    // shutdown being called first.
    std::future<void> destroyed = std::async(std::launch::async, [&] { client.reset(); });
    ASSERT_EQ(destroyed.wait_for(LoopbackHttpListener::kWait), std::future_status::ready);
    // The scheduler outlives the client, so a frame after its destruction must find no callback
    // left to run.
    step(0.016f);
    EXPECT_TRUE(answers_.empty());
}

}  // namespace
