// The Java VM of a platform test program, and calls into its test classes. A process can hold
// one VM only, so each test program gets one, made on first use (with -Xcheck:jni and a small
// heap) and kept until the program ends; each program has its own class path.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "engine/JniHelper.h"

class JavaVm {
public:
    static JavaVm& get();

    // The environment of the thread that created the VM, the tests' main thread.
    JNIEnv* env() const { return env_; }
    // Everything the VM printed so far.
    std::string output() const;

private:
    JavaVm();

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

// Base of the tests that use the VM: a test during which the VM printed a warning (checked JNI
// reports a missed exception check or piled-up local references that way) fails.
class JavaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static JNIEnv* env() { return JavaVm::get().env(); }

private:
    std::size_t outputBefore_ = 0;
};

// A Java string argument, deleted when it goes out of scope.
class JavaString : public engine::JniLocalRef<jstring> {
public:
    explicit JavaString(const std::string& utf8);
};

// Static methods of a test class, called from the main thread; a call that throws fails the
// test and answers 0, false or "".
class JavaClass {
public:
    explicit JavaClass(const char* classPath);
    ~JavaClass();
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;

    void call(const char* method, const char* signature, ...) const;
    int callInt(const char* method, const char* signature, ...) const;
    bool callBoolean(const char* method, const char* signature, ...) const;
    // A null answer is reported as "<null>".
    std::string callString(const char* method, const char* signature, ...) const;

private:
    jmethodID method(const char* name, const char* signature) const;
    void checkNothingThrown(const char* method) const;

    jclass class_ = nullptr;
    std::string path_;
};
