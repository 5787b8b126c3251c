#pragma once

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Scene.h"

// A director with a 768 x 1024 view and a running empty scene, stepped without drawing (no GL
// context is needed for timers, touches and queued functions).
class BridgeDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->getOpenGLView()->setFrameSize(768, 1024);
        director->getOpenGLView()->setDesignResolutionSize(768, 1024);
        director->setScreenDrawingEnabled(false);
        m_scene = engine::Scene::create();
        director->runWithScene(m_scene);
        step();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        step();
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    // Touches in frame pixels, origin top-left.
    static void touch(const char* phase, int id, float x, float y) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        const std::string p = phase;
        if (p == "began") {
            view->handleTouchesBegin(1, &id, &x, &y);
        } else if (p == "moved") {
            view->handleTouchesMove(1, &id, &x, &y);
        } else {
            view->handleTouchesEnd(1, &id, &x, &y);
        }
    }

    engine::Scene* m_scene = nullptr;
};
