/*
 * Checks when scheduled work runs, in what order, and what happens when it is added, removed or
 * paused in the middle of a pass. Most tests drive a Scheduler of their own by calling update()
 * with a fixed step, each call being one pass. Per-target updates, ordered by priority, run before
 * tasks, which are known by their key and target. Functions handed over from other threads wait
 * for the next pass. The NodeScheduling tests go through Node and the engine fixture, where being
 * on stage decides whether scheduled work runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

namespace {

// A plain object to schedule for; the tests use nothing but its identity.
class Target : public engine::Ref {};

TEST(Scheduler, SchedulingAnExistingKeyKeepsTheExistingTask) {
    engine::Scheduler scheduler;
    std::vector<std::string> shown;
    // The numbers are interval, repeat count and delay. All zero means a single run in the next
    // pass.
    scheduler.schedule([&](float) { shown.push_back("first"); }, nullptr, 0.0f, 0, 0.0f, false,
                       "ALERT_SHOW");
    scheduler.schedule([&](float) { shown.push_back("second"); }, nullptr, 0.0f, 0, 0.0f, false,
                       "ALERT_SHOW");
    scheduler.update(0.016f);
    // A second pass shows that the second function was dropped and not merely queued behind the
    // first.
    scheduler.update(0.016f);
    EXPECT_EQ(shown, std::vector<std::string>{"first"});
    // A finished one-shot task gives up its key.
    EXPECT_FALSE(scheduler.isScheduled("ALERT_SHOW", nullptr));
}

TEST(Scheduler, UnschedulingAndReschedulingItsOwnKeyInsideItsCallbackLeavesTheNewTaskActive) {
    engine::Scheduler scheduler;
    const std::string key = "_342VoiceRecord_90";
    std::vector<std::string> ticks;
    scheduler.schedule(
        [&](float) {
            ticks.push_back("count-down");
            // This removes the task whose function is still running, so the scheduler must keep
            // that function alive until it returns. The key has to be free at once, or the
            // schedule call below would be ignored as a duplicate.
            scheduler.unschedule(key, nullptr);
            scheduler.schedule([&](float) { ticks.push_back("cool-down"); }, nullptr, 0.0f, false,
                               key);
        },
        nullptr, 0.0f, false, key);
    scheduler.update(0.016f);
    EXPECT_TRUE(scheduler.isScheduled(key, nullptr));
    scheduler.update(0.016f);
    scheduler.update(0.016f);
    // The replacement first runs in the second pass, not in the pass that added it.
    EXPECT_EQ(ticks, (std::vector<std::string>{"count-down", "cool-down", "cool-down"}));
}

TEST(Scheduler, OneShotTaskMayScheduleItsOwnKeyAgainFromItsCallback) {
    engine::Scheduler scheduler;
    int runs = 0;
    // The function refers to itself by reference, so the local variable must outlive the passes
    // that run it. Scheduling an existing key does nothing, so a one-shot task on its last run
    // must no longer hold its key when its callback is called.
    std::function<void(float)> again = [&](float) {
        if (++runs < 3) {
            scheduler.schedule(again, nullptr, 0.0f, 0, 0.0f, false, "again");
        }
    };
    scheduler.schedule(again, nullptr, 0.0f, 0, 0.0f, false, "again");
    // Three passes are enough for the three runs; the other two show that nothing more is queued.
    for (int frame = 0; frame < 5; ++frame) {
        scheduler.update(0.016f);
    }
    EXPECT_EQ(runs, 3);
}

TEST(Scheduler, TaskUnscheduledEarlierInThePassDoesNotRun) {
    engine::Scheduler scheduler;
    int laterRuns = 0;
    // Tasks run in the order they were scheduled, so this removal happens while the other task is
    // still due in the same pass.
    scheduler.schedule([&](float) { scheduler.unschedule("later", nullptr); }, nullptr, 0.0f, false,
                       "earlier");
    scheduler.schedule([&](float) { ++laterRuns; }, nullptr, 0.0f, false, "later");
    scheduler.update(0.016f);
    EXPECT_EQ(laterRuns, 0);
}

// As a particle system taken off its node and put on another one before the next frame.
TEST(Scheduler, ATargetUnscheduledAndScheduledAgainBetweenPassesRunsItsNewUpdateOnce) {
    struct Case {
        const char* label;
        bool pausedBefore;
        bool pausedAgain;
        int runs;  // of the new update in one pass
    };
    const Case cases[] = {
        {"running", false, false, 1},
        {"paused before, running again", true, false, 1},
        {"paused again", false, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        engine::Scheduler scheduler;
        Target target;
        int oldRuns = 0;
        int newRuns = 0;
        scheduler.scheduleUpdate([&](float) { ++oldRuns; }, &target, 0, test.pausedBefore);
        // The target gets both an update and a keyed task, so both kinds have to be gone after the
        // removal.
        scheduler.schedule([&](float) { ++oldRuns; }, &target, 0.0f, test.pausedBefore, "tick");
        scheduler.unscheduleUpdate(&target);
        scheduler.unscheduleAllForTarget(&target);
        // Scheduled for the same target before any pass has run, so the new entry must not be
        // mistaken for the removed one.
        scheduler.scheduleUpdate([&](float) { ++newRuns; }, &target, 0, test.pausedAgain);
        scheduler.update(0.016f);
        EXPECT_EQ(oldRuns, 0);
        EXPECT_EQ(newRuns, test.runs);
        // The pause state must come from the latest scheduling, not from the removed entries.
        EXPECT_EQ(scheduler.isTargetPaused(&target), test.pausedAgain);
        EXPECT_FALSE(scheduler.isScheduled("tick", &target));
    }
}

// Enough removals between passes to sweep before the next pass, among updates kept.
TEST(Scheduler, ManyUpdatesRemovedBetweenPassesLeaveTheOthersRunningInOrder) {
    engine::Scheduler scheduler;
    // Sized once and never grown, so the addresses handed to the scheduler stay valid.
    std::vector<Target> targets(300);
    std::vector<int> order;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        scheduler.scheduleUpdate([&order, k](float) { order.push_back(static_cast<int>(k)); },
                                 &targets[k], static_cast<int>(k % 3), false);
    }
    // Keeps every tenth target, 30 of the 300, and removes the other 270.
    for (std::size_t k = 0; k < targets.size(); ++k) {
        if (k % 10 != 0) {
            scheduler.unscheduleUpdate(&targets[k]);
        }
    }
    scheduler.update(0.016f);
    // Lower priorities come first, and equal ones keep the order of scheduling: 0, 30, 60 and on
    // for priority 0, then 10, 40 and on for 1, then 20, 50 and on for 2.
    std::vector<int> expected;
    for (int priority = 0; priority < 3; ++priority) {
        for (int k = 0; k < 300; k += 10) {
            if (k % 3 == priority) {
                expected.push_back(k);
            }
        }
    }
    EXPECT_EQ(order, expected);
}

TEST(Scheduler, TasksAddedDuringAPassFirstRunInTheNextPass) {
    engine::Scheduler scheduler;
    int addedRuns = 0;
    scheduler.schedule(
        [&](float) {
            scheduler.schedule([&](float) { ++addedRuns; }, nullptr, 0.0f, false, "added");
        },
        nullptr, 0.0f, 0, 0.0f, false, "adder");
    Target updated;
    // Updates run before tasks, so a task added here could still be reached in the same pass; it
    // too has to wait.
    scheduler.scheduleUpdate(
        [&](float) {
            scheduler.schedule([&](float) { ++addedRuns; }, &updated, 0.0f, false,
                               "added by an update");
        },
        &updated, 0, false);
    scheduler.update(0.016f);
    EXPECT_EQ(addedRuns, 0);
    scheduler.update(0.016f);
    // One run for each added task. The update schedules its key again in this pass, which leaves
    // the existing task as it is.
    EXPECT_EQ(addedRuns, 2);
    // The target is declared after the scheduler and so destroyed before it; its entries are
    // dropped first.
    scheduler.unscheduleAll();
}

// A schedule and the runs expected of it. An empty elapsed list means the times are not compared.
struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> runFrames;  // frames (from 1) in which the task runs, of 8 frames of 0.25 s
    std::vector<float> elapsed;  // the time each run is given
};

TEST(Scheduler, RunsAfterTheDelayThenEveryIntervalForTheRepeatCount) {
    const unsigned forever = engine::Scheduler::REPEAT_FOREVER;
    // The repeat count is the number of runs after the first. In the last case the 0.5 s delay is
    // reached in frame 2, that run is given the full 0.5 s, and two repeats of 0.25 s follow in
    // frames 3 and 4. Steps of 0.25 s add up exactly in binary, so the times can be compared for
    // equality.
    const TimingCase cases[] = {
        {"every frame", 0.0f, forever, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {"every half second", 0.5f, forever, 0.0f, {2, 4, 6, 8}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"once, next frame", 0.0f, 0, 0.0f, {1}, {0.25f}},
        {"once after a second", 0.0f, 0, 1.0f, {4}, {1.0f}},
        {"three runs after a delay", 0.25f, 2, 0.5f, {2, 3, 4}, {0.5f, 0.25f, 0.25f}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scheduler scheduler;
        std::vector<int> runFrames;
        std::vector<float> elapsed;
        int frame = 0;
        scheduler.schedule(
            [&](float dt) {
                runFrames.push_back(frame);
                elapsed.push_back(dt);
            },
            nullptr, c.interval, c.repeat, c.delay, false, "task");
        // Uses the variable declared above, which the callback reads to note its frame.
        for (frame = 1; frame <= 8; ++frame) {
            scheduler.update(0.25f);
        }
        EXPECT_EQ(runFrames, c.runFrames);
        if (!c.elapsed.empty()) {
            EXPECT_EQ(elapsed, c.elapsed);
        }
    }
}

TEST(Scheduler, UpdatesRunByPriorityThenInTheOrderScheduledBeforeTasks) {
    engine::Scheduler scheduler;
    Target first, second, third, fourth;
    std::vector<std::string> order;
    // Scheduled before all the updates, yet expected last.
    scheduler.schedule([&](float) { order.push_back("task"); }, &first, 0.0f, false, "task");
    scheduler.scheduleUpdate([&](float) { order.push_back("0a"); }, &first, 0, false);
    scheduler.scheduleUpdate([&](float) { order.push_back("1"); }, &second, 1, false);
    scheduler.scheduleUpdate([&](float) { order.push_back("-1"); }, &third, -1, false);
    scheduler.scheduleUpdate([&](float) { order.push_back("0b"); }, &fourth, 0, false);
    // The fourth target already has an update, so this one is ignored and "again" never appears.
    scheduler.scheduleUpdate([&](float) { order.push_back("again"); }, &fourth, 0, false);
    scheduler.update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"-1", "0a", "0b", "1", "task"}));
    scheduler.unscheduleAll();
}

TEST(Scheduler, PausedTargetsKeepTheirTasksButNoneRuns) {
    engine::Scheduler scheduler;
    Target target;
    int runs = 0;
    scheduler.schedule([&](float) { ++runs; }, &target, 0.0f, false, "task");
    scheduler.scheduleUpdate([&](float) { ++runs; }, &target, 0, false);
    scheduler.pauseTarget(&target);
    scheduler.update(0.016f);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(scheduler.isScheduled("task", &target));
    scheduler.resumeTarget(&target);
    scheduler.update(0.016f);
    // One run of the task and one of the update; the paused pass is not made up for.
    EXPECT_EQ(runs, 2);
    scheduler.unscheduleAllForTarget(&target);
}

TEST(Scheduler, HandsFunctionsFromOtherThreadsToTheNextPassInOrder) {
    engine::Scheduler scheduler;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // One list per thread, because order is checked within a thread and not between threads. The
    // lists are filled during update() on the test's own thread, so they need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&scheduler, &seen, thread] {
            for (int i = 0; i < kEach; ++i) {
                scheduler.performFunctionInMainThread(
                    [&seen, thread, i] { seen[thread].push_back(i); });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // All threads have been joined, so the 2,000 functions are queued, but none may run before a
    // pass.
    EXPECT_TRUE(seen[0].empty());
    scheduler.update(0.016f);
    for (const std::vector<int>& values : seen) {
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) {
            EXPECT_EQ(values[i], i);
        }
    }
}

using NodeScheduling = EngineFixture;

TEST_F(NodeScheduling, SchedulesWaitOffStageAndRunOnStage) {
    engine::Node* node = engine::Node::create();
    // Keeps the node alive while it has no parent, before it is added and after it is removed.
    node->retain();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    step(0.016f);
    EXPECT_EQ(ticks, 0);

    scene()->addChild(node);
    step(0.016f);
    EXPECT_EQ(ticks, 1);

    // With false the node keeps its schedules: "tick" stops running off stage but is still known.
    scene()->removeChild(node, false);
    step(0.016f);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(node->isScheduled("tick"));
    node->release();
}

// Adds up the steps it is given, so the total shows both how often update was called and with what
// time.
class UpdatingNode : public engine::Node {
public:
    static UpdatingNode* create() {
        auto* node = new UpdatingNode();
        return engine::finishCreate(node, node->init());
    }
    void update(float dt) override { total += dt; }
    float total = 0.0f;
};

TEST_F(NodeScheduling, ScheduledUpdateCallsTheNodesUpdateWithTheFrameStep) {
    UpdatingNode* node = UpdatingNode::create();
    scene()->addChild(node);
    node->scheduleUpdate();
    // Three frames of 0.25 s, 0.75 s in all; the frame after unscheduling must add nothing.
    step(0.25f, 3);
    EXPECT_FLOAT_EQ(node->total, 0.75f);
    node->unscheduleUpdate();
    step(0.25f);
    EXPECT_FLOAT_EQ(node->total, 0.75f);
}

}  // namespace
