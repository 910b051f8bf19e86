/*
 * Holds the pointer to the single application object, set by its constructor and cleared by its
 * destructor, and a language code shared under a mutex.
 */
#include "engine/Application.h"

#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace {

Application* currentApplication = nullptr;

std::mutex& languageMutex() {
    // Never deleted, so the mutex, like the string below, stays usable while other static objects
    // are destroyed at exit.
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

std::string& languageCode() {
    static std::string* code = new std::string("en");
    return *code;
}

}  // namespace

Application::Application() {
    ENGINE_ASSERT(currentApplication == nullptr, "Application: only one application may exist");
    currentApplication = this;
}

Application::~Application() {
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::getInstance() { return currentApplication; }

int Application::run() {
    initGLContextAttrs();
    // A successful launch becomes exit status 0, a failed one 1.
    return applicationDidFinishLaunching() ? 0 : 1;
}

std::string Application::getCurrentLanguageCode() {
    std::lock_guard<std::mutex> lock(languageMutex());
    // The copy is made while the lock is held, so callers never share the string itself.
    return languageCode();
}

void Application::setCurrentLanguageCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(languageMutex());
    languageCode() = code;
}

}  // namespace engine
