// Making the process's one Java VM, for the programs that host one (the platform tests, the
// desktop host).
#pragma once

#include <jni.h>

#include <string>
#include <vector>

// Makes the VM from its option strings and, after them, `hooks` (options that carry extra
// information, such as "vfprintf"); an unknown option fails it. False when the VM was not made.
bool createJavaVm(const std::vector<std::string>& settings, const std::vector<JavaVMOption>& hooks,
                  JavaVM*& vm, JNIEnv*& env);
