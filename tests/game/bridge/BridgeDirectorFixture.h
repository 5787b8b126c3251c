#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Scene.h"

// The headless platform with a 768 x 1024 frame and design area and a running empty scene.
class BridgeDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_platform = engine::HeadlessPlatform::create({768, 1024, false});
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
