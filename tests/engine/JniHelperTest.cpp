/*
 * Checks that the JNI helper, with no VM set, answers null, false or empty text instead of
 * failing.
 */
#include <gtest/gtest.h>

#include "engine/JniHelper.h"

namespace {

// This program never makes a VM: every look-up fails as for a missing class.
TEST(JniHelperTest, WithoutAVmThereIsNoEnvironmentAndNoMethod) {
    EXPECT_EQ(engine::JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(engine::JniHelper::getEnv(), nullptr);
    engine::JniMethodInfo info;
    // Starts from a non-null id, so the null check further down proves that a failed look-up
    // clears the field.
    info.methodID = reinterpret_cast<jmethodID>(1);
    EXPECT_FALSE(
        engine::JniHelper::getStaticMethodInfo(info, "com/tolv/zup/ZqJni", "killGame", "()V"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    engine::JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(engine::JniHelper::getJavaVM(), nullptr);
}

TEST(JniHelperTest, ANullJavaStringReadsAsEmptyText) {
    EXPECT_EQ(engine::JniHelper::toUtf8(nullptr, nullptr), "");
}

}  // namespace
