// The Java VM of the desktop host, as the app's launcher would have it: the project's Java
// classes on the class path, the native library bound by System.load, handed to the engine.
// The VM stays until the process ends: the library's singletons may call into Java from their
// destructors at exit.
#pragma once

#include <string>

struct JavaSettings {
    std::string classPath;
    // The library the bridge class loads: the one this process already runs.
    std::string libraryPath;
    std::string writablePath;
};

// Makes the VM, hands it to the engine and loads the bridge class; false, with `problem` told,
// when either fails. Once per process.
bool startJavaRuntime(const JavaSettings& settings, std::string& problem);

// Whether the game asked the desktop bridge to quit (its killGame).
bool isJavaQuitRequested();
