// One start-up task of the loading screen: what starts it, what tells that it is done, and how
// far it has got.
#pragma once

#include <functional>

struct LoadingTask {
    enum State : int { IDLE = 0, STARTED = 1, DONE = 2 };

    // Equal to the task's key in the loading screen's table.
    int id = 0;
    int state = IDLE;
    std::function<void()> start;
    std::function<bool()> done;
};
