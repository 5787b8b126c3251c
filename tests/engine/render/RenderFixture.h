#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/io/Image.h"
#include "engine/platform/headless/HeadlessGLContext.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Texture2D.h"

namespace render_test {

// The one GL context of the test binary, made before the first test. A test that simulates a
// context loss replaces it through replaceContext().
class RenderEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    // Fails the run if GL was left with an error flag set.
    void TearDown() override;
    static engine::HeadlessGLContext* context();
    // Destroys the context and makes a new, current one.
    static void replaceContext();
};

// Skips the test when the machine has no GL.
#define REQUIRE_GL()                                               \
    do {                                                           \
        if (!::render_test::RenderEnvironment::context()) {        \
            GTEST_SKIP() << "no headless GL context on this host"; \
        }                                                          \
    } while (false)

// A quad covering `rect` (projection space) showing the whole texture upright: v = 0 at the top.
void drawTexture(engine::Texture2D* texture, const engine::Rect& rect,
                 engine::BlendFunc blend = engine::BlendFunc::ALPHA_PREMULTIPLIED,
                 engine::Color4B color = engine::Color4B::WHITE);

// A texture from straight RGBA pixels, owned by the caller through the returned RefPtr-able
// pointer (autoreleased).
engine::Texture2D* makeTexture(const std::vector<uint8_t>& rgba, int width, int height,
                               bool premultiplied = false);

// FrameBuffer::readImage() (null when the read-back failed).
engine::RefPtr<engine::Image> readBack(engine::FrameBuffer& frameBuffer);

// The pixel at (x, y) of an image, y counted from the top row.
engine::Color4B pixelAt(const engine::Image& image, int x, int y);

// Passes when every channel is within ±tolerance.
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance = 1);

// A fresh folder under the system temporary folder, removed with its contents on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    void write(const std::string& name, const std::string& contents) const;

private:
    std::string m_path;
};

}  // namespace render_test
