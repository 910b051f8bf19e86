// A fresh stand-in engine for each test: a view of 852 x 640 design points with the
// fixed-height policy, a running scene, and a reset of the director afterwards.
#pragma once

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps the director `frames` times by `dt`.
    static void step(float dt, int frames = 1);
    // A reset director with the 852 x 640 view and nothing running: what SetUp starts from.
    static void freshDirector();
    engine::Scene* scene() const { return scene_; }

private:
    engine::Scene* scene_ = nullptr;
};
