// The library's entry: the engine calls the start hook once, when it has loaded the library.
#pragma once

extern "C" {

// Creates the application object, which lives until the process ends; the engine then runs it
// through engine::Application::getInstance().
__attribute__((visibility("default"))) void rondivel_app_init();
}
