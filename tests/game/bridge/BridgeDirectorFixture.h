#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"

// The headless platform with a 768 x 1024 design area and a running empty scene, on a frame of
// the same size unless a test asks for another.
class BridgeDirectorTest : public ::testing::Test {
protected:
    virtual engine::HeadlessPlatform::Options platformOptions() const { return {768, 1024, false}; }

    void SetUp() override {
        m_platform = engine::HeadlessPlatform::create(platformOptions());
        ASSERT_NE(m_platform, nullptr);
        engine::Director* director = engine::Director::getInstance();
        director->getOpenGLView()->setDesignResolutionSize(768, 1024);
        m_scene = engine::Scene::create();
        director->runWithScene(m_scene);
        step();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        step();
        m_platform.reset();
    }

    void step(int frames = 1) { m_platform->step(frames); }

    std::unique_ptr<engine::HeadlessPlatform> m_platform;
    engine::Scene* m_scene = nullptr;
};
