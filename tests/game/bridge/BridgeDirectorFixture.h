#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"
#include "scenario/Stage.h"

// The headless platform with a 768 x 1024 design area and a running empty scene, on a frame of
// the same size unless a test asks for another.
class BridgeDirectorTest : public ::testing::Test {
protected:
    virtual scenario::StageOptions stageOptions() const { return {768, 1024, 768, 1024}; }

    void SetUp() override {
        m_platform = scenario::openStage(stageOptions());
        ASSERT_NE(m_platform, nullptr);
        m_scene = scenario::runEmptyScene(*m_platform);
    }
    void TearDown() override {
        scenario::clearStage(*m_platform);
        m_platform.reset();
    }

    void step(int frames = 1) { m_platform->step(frames); }

    std::unique_ptr<engine::HeadlessPlatform> m_platform;
    engine::Scene* m_scene = nullptr;
};
