#include "StartHook.h"

#include <new>

#include "GameApplication.h"
#include "engine/Log.h"

extern "C" void rondivel_app_init() {
    engine::platformLog(engine::LogPriority::Debug, "main", "%s", __func__);
    if (engine::Application::getInstance() != nullptr) {
        return;
    }
    // Never deleted: the engine reaches it through Application::getInstance until the end.
    new (std::nothrow) GameApplication();
}
