/*
 * Runs timed callbacks for targets from a single update(dt) call per frame. Each target has one
 * entry holding its keyed tasks and its per-frame update, reachable through an ordered list and a
 * lookup map, while a second list keeps the updates of all targets sorted by priority.
 * Unscheduling marks items as removed, and sweep erases them later, so callbacks may schedule and
 * unschedule freely while a pass walks over snapshots. Targets are held as plain pointers and
 * retained just for the length of a callback, so a target must be unscheduled before it is
 * destroyed. The function queue has its own mutex; the rest of the state has no lock and belongs
 * to the main thread.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Ref.h"

namespace engine {
namespace {

// Keeps a callback's target alive while its callback runs.
class RetainDuring {
public:
    explicit RetainDuring(Ref* object) : _object(object) {
        // A null target is allowed; its callback then runs with nothing to keep alive.
        if (_object) {
            _object->retain();
        }
    }
    ~RetainDuring() {
        if (_object) {
            _object->release();
        }
    }
    // A copy would release the same reference twice.
    RetainDuring(const RetainDuring&) = delete;
    RetainDuring& operator=(const RetainDuring&) = delete;

private:
    Ref* _object;
};

}  // namespace

// A keyed callback with its timing. The pass snapshots share ownership, so a task stays valid
// after it leaves its entry; `removed` is set once and never cleared.
struct Scheduler::Task {
    std::string key;
    Callback callback;
    float interval = 0.0f;
    float delay = 0.0f;
    // Runs wanted after the first one; `runs` counts those already made.
    unsigned repeat = 0;
    unsigned runs = 0;
    // Time gathered since the last run, or since scheduling if there was none.
    float elapsed = 0.0f;
    bool removed = false;
    // Holds the task back until the sweep at the end of the current pass clears it.
    bool addedDuringPass = false;
};

// The per-frame callback of one target, shared between the target's entry and the sorted list.
struct Scheduler::Update {
    Ref* target = nullptr;
    int priority = 0;
    Callback callback;
    bool removed = false;
};

struct Scheduler::TargetEntry {
    Ref* target = nullptr;
    bool paused = false;
    std::vector<std::shared_ptr<Task>> tasks;
    std::shared_ptr<Update> update;

    // Removed tasks still count here until a sweep has erased them.
    bool empty() const { return tasks.empty() && !update; }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry* Scheduler::findEntry(const Ref* target) const {
    const auto found = _entryByTarget.find(target);
    return found == _entryByTarget.end() ? nullptr : found->second.get();
}

// `paused` takes effect for a new target, or for one with nothing live left. Otherwise the present
// state wins: a task scheduled with false on a paused target waits until the target is resumed.
Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused) {
    if (TargetEntry* entry = findEntry(target)) {
        if (std::all_of(entry->tasks.begin(), entry->tasks.end(),
                        [](const auto& task) { return task->removed; }) &&
            !entry->update) {
            // Left over from a target unscheduled or destroyed since the last sweep; a new
            // object may share the address.
            entry->paused = paused;
        }
        return *entry;
    }
    auto entry = std::make_shared<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    // The list and the map must hold the same entry: the list gives the running order, the map the
    // lookup.
    _entries.push_back(entry);
    _entryByTarget[target] = entry;
    return *entry;
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    // A task already marked as removed doesn't count as scheduled, so its key can be used again
    // before the sweep.
    if (!callback || isScheduled(key, target)) {
        return;
    }
    auto task = std::make_shared<Task>();
    task->key = key;
    task->callback = std::move(callback);
    task->interval = std::max(0.0f, interval);
    task->delay = std::max(0.0f, delay);
    task->repeat = repeat;
    task->addedDuringPass = _updating;
    entryFor(target, paused).tasks.push_back(std::move(task));
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        return;
    }
    // Marked, not erased: a running pass may hold this task in its snapshot and checks the flag
    // before calling it.
    for (const auto& task : entry->tasks) {
        if (!task->removed && task->key == key) {
            task->removed = true;
        }
    }
    sweepWhenMany();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    const TargetEntry* entry = findEntry(target);
    if (!entry) {
        return false;
    }
    return std::any_of(entry->tasks.begin(), entry->tasks.end(),
                       [&key](const auto& task) { return !task->removed && task->key == key; });
}

void Scheduler::scheduleUpdate(Callback callback, Ref* target, int priority, bool paused) {
    if (!callback) {
        return;
    }
    TargetEntry& entry = entryFor(target, paused);
    if (entry.update && !entry.update->removed) {
        return;
    }
    auto update = std::make_shared<Update>();
    update->target = target;
    update->priority = priority;
    update->callback = std::move(callback);
    entry.update = update;
    // upper_bound places the new update behind those of equal priority: adding priority 0 to 0, 0,
    // 1 puts it third.
    const auto position =
        std::upper_bound(_updates.begin(), _updates.end(), priority,
                         [](int value, const auto& other) { return value < other->priority; });
    _updates.insert(position, std::move(update));
}

void Scheduler::unscheduleUpdate(const Ref* target) {
    TargetEntry* entry = findEntry(target);
    if (entry && entry->update) {
        // The flag stops the copy still in the sorted list, and emptying the slot lets the target
        // schedule a new update at once.
        entry->update->removed = true;
        entry->update.reset();
        sweepWhenMany();
    }
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        return;
    }
    for (const auto& task : entry->tasks) {
        task->removed = true;
    }
    if (entry->update) {
        entry->update->removed = true;
        entry->update.reset();
    }
    sweepWhenMany();
}

void Scheduler::unscheduleAll() {
    for (const auto& entry : _entries) {
        for (const auto& task : entry->tasks) {
            task->removed = true;
        }
        entry->update.reset();
    }
    // Live updates are all in this list, so marking here covers the ones whose slots were just
    // emptied.
    for (const auto& update : _updates) {
        update->removed = true;
    }
    sweep();
}

// Without an entry the pause is not remembered; a target that has nothing scheduled yet must be
// scheduled with `paused` set.
void Scheduler::pauseTarget(const Ref* target) {
    if (TargetEntry* entry = findEntry(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(const Ref* target) {
    if (TargetEntry* entry = findEntry(target)) {
        entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    const TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) {
        return;
    }
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queuedFunctions.push_back(std::move(function));
}

void Scheduler::discardQueuedFunctions() {
    // Declared before the lock, so it is destroyed after the mutex is released. A captured object
    // whose destructor queues another function would otherwise lock the mutex twice.
    std::vector<std::function<void()>> discarded;
    std::lock_guard<std::mutex> lock(_queueMutex);
    discarded.swap(_queuedFunctions);
}

void Scheduler::update(float dt) {
    // Runs before the pass flag is set, so what these functions schedule can already take part in
    // this pass.
    runQueuedFunctions();
    _updating = true;
    runUpdates(dt);
    runTasks(dt);
    _updating = false;
    sweep();
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        // The lock covers the swap alone. The functions run without it and may queue more, which
        // wait for the next pass.
        std::lock_guard<std::mutex> lock(_queueMutex);
        functions.swap(_queuedFunctions);
    }
    for (const auto& function : functions) {
        function();
    }
}

void Scheduler::runUpdates(float dt) {
    // A copy, since callbacks may insert into the list. Updates added now are missing from it and
    // so first run in the next pass.
    const std::vector<std::shared_ptr<Update>> updates = _updates;
    for (const auto& update : updates) {
        // Checked right before each call, so an earlier callback can still stop or pause a later
        // target in this pass.
        if (update->removed || isTargetPaused(update->target)) {
            continue;
        }
        RetainDuring alive(update->target);
        update->callback(dt);
    }
}

void Scheduler::runTasks(float dt) {
    const std::vector<std::shared_ptr<TargetEntry>> entries = _entries;
    for (const auto& entry : entries) {
        // Copied when the target's turn comes, so it can include tasks that earlier callbacks
        // added in this pass; addedDuringPass filters those out.
        const std::vector<std::shared_ptr<Task>> tasks = entry->tasks;
        for (const auto& task : tasks) {
            if (!task->removed && !task->addedDuringPass && !entry->paused) {
                runTask(*entry, *task, dt);
            }
        }
    }
}

void Scheduler::runTask(TargetEntry& entry, Task& task, float dt) {
    task.elapsed += dt;
    // The delay replaces the interval for the first run. With delay 0.5, interval 1 and dt 0.4,
    // the second pass runs the task with 0.8; three passes later it runs again with 1.2.
    const float due = task.runs == 0 && task.delay > 0.0f ? task.delay : task.interval;
    if (task.elapsed < due) {
        return;
    }
    const float elapsed = task.elapsed;
    task.elapsed = 0.0f;
    // Counted before the comparison below: with repeat 0 the first run makes 1 > 0 and ends the
    // task, with repeat 2 the third run does.
    ++task.runs;
    // A finished task is gone before its last call, so that call may schedule its key anew.
    if (task.repeat != REPEAT_FOREVER && task.runs > task.repeat) {
        task.removed = true;
    }
    const Callback callback = task.callback;
    RetainDuring alive(entry.target);
    callback(elapsed);
}

// Spreads the cost of a sweep over many removals. With 30 updates and entries together the limit
// is 64 calls, with 600 it is 600. During a pass the sweep returns early and the count keeps
// growing.
void Scheduler::sweepWhenMany() {
    constexpr std::size_t kLeastBatch = 64;
    ++_removedSinceSweep;
    if (_removedSinceSweep >= std::max(kLeastBatch, _updates.size() + _entries.size())) {
        sweep();
    }
}

void Scheduler::sweep() {
    // The sweep at the end of update does the work once the flag is down.
    if (_updating) {
        return;
    }
    _removedSinceSweep = 0;
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(),
                                  [](const auto& update) { return update->removed; }),
                   _updates.end());
    for (const auto& entry : _entries) {
        auto& tasks = entry->tasks;
        for (const auto& task : tasks) {
            task->addedDuringPass = false;
        }
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                                   [](const auto& task) { return task->removed; }),
                    tasks.end());
        if (entry->empty()) {
            // The target serves as a map key and is not dereferenced, so it may already be gone.
            // The entry must leave the map along with the list: if it stayed, later tasks would be
            // added to an entry that no pass visits.
            _entryByTarget.erase(entry->target);
        }
    }
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const auto& entry) { return entry->empty(); }),
                   _entries.end());
}

}  // namespace engine
