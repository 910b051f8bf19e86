// Frame-driven scheduling: per-frame updates ordered by priority, keyed interval and one-shot
// tasks per target, and the queue through which other threads hand functions to the main
// thread. Time moves only when update(dt) is called, once per frame step.
//
// Key rules: scheduling a key that the target already has keeps the existing task as it is;
// an unscheduled task or update stops at once but is swept only after the pass (outside a pass,
// at the next pass or once enough have piled up), so a task that unschedules and reschedules
// its own key leaves the new task active, and unscheduling costs no walk over every target. Tasks
// and updates added during a pass first run in the next pass. A callback's target is retained
// while the callback runs.
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The first run comes `delay` seconds after scheduling, or one interval after it when the
    // delay is 0; then one every `interval` seconds (0: every pass); 1 + `repeat` runs in all.
    // A task runs at most once per pass and gets the time since its previous run; the
    // overshoot is not carried over.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, Ref* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // One update per target, called every pass with the frame's dt; lower priorities first,
    // equal priorities in the order they were scheduled. A second request keeps the first.
    void scheduleUpdate(Callback callback, Ref* target, int priority, bool paused);
    void unscheduleUpdate(const Ref* target);

    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    // Paused targets keep their tasks and updates but none of them runs.
    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Thread-safe: queues `function` to run on the main thread at the start of the next pass.
    void performFunctionInMainThread(std::function<void()> function);
    // Drops the queued functions unrun (the director's reset).
    void discardQueuedFunctions();

    // One pass: the queued functions, then the updates, then the tasks.
    void update(float dt);

private:
    struct Task;
    struct Update;
    struct TargetEntry;

    TargetEntry* findEntry(const Ref* target) const;
    TargetEntry& entryFor(Ref* target, bool paused);
    void runQueuedFunctions();
    void runUpdates(float dt);
    void runTasks(float dt);
    void runTask(TargetEntry& entry, Task& task, float dt);
    // Sweeps at once when the removed entries since the last sweep outnumber those kept.
    void sweepWhenMany();
    void sweep();

    std::vector<std::shared_ptr<TargetEntry>> _entries;  // in the order targets first appeared
    std::unordered_map<const Ref*, std::shared_ptr<TargetEntry>> _entryByTarget;
    std::vector<std::shared_ptr<Update>> _updates;  // sorted by priority, stable
    bool _updating = false;
    std::size_t _removedSinceSweep = 0;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queuedFunctions;
};

}  // namespace engine
