// A fresh stand-in engine for each test: a view of 852 x 640 design points with the
// fixed-height policy, a running scene, and a reset of the director afterwards.
#pragma once

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"

// Gives the director the tests' view: 852 x 640 design points with the fixed-height policy.
void useTestView();
// A reset director with the tests' view and nothing running: what a test engine starts from.
void freshTestDirector();
// Steps the director `frames` times by `dt`.
void stepTestEngine(float dt, int frames = 1);
// The same for fixtures of another base: a fresh engine with its running scene, and the reset.
engine::Scene* startTestEngine();
void stopTestEngine();
// Whether the director's event dispatcher hands touches on.
bool inputEnabled();

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps the director `frames` times by `dt`.
    static void step(float dt, int frames = 1);
    engine::Scene* scene() const { return scene_; }

private:
    engine::Scene* scene_ = nullptr;
};
