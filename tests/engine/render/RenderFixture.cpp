/*
 * Keeps the one headless GL context shared by the render tests and supplies their drawing,
 * read-back and temporary file helpers. A global test environment, registered during static
 * initialization, fills the context slot before the first test and checks for a leftover GL error
 * after the last. Helpers that draw or make textures work on whatever context is current, so tests
 * check that context() is not null before they call them.
 */
#include "RenderFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/GLCheck.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"
#include "scenario/Context.h"
#include "scenario/Pixels.h"

namespace render_test {

namespace {

// A function-local static is built on first use, so the slot does not depend on the order in which
// static objects are initialized.
std::unique_ptr<engine::HeadlessGLContext>& contextSlot() {
    static std::unique_ptr<engine::HeadlessGLContext> context;
    return context;
}

// Registered before main runs, so every test finds the context made.
[[maybe_unused]] const auto* g_environment =
    ::testing::AddGlobalTestEnvironment(new RenderEnvironment());

}  // namespace

void RenderEnvironment::SetUp() {
    contextSlot() = scenario::openGLContext();
}

void RenderEnvironment::TearDown() {
    if (contextSlot()) {
        EXPECT_EQ(engine::checkGLError(__FILE__, __func__, __LINE__), 0)
            << "a test left a GL error behind";
    }
}

engine::HeadlessGLContext* RenderEnvironment::context() {
    return contextSlot().get();
}

void RenderEnvironment::replaceContext() {
    // The old context is destroyed before the new one is created; a single assignment would create
    // the new one while the old still existed.
    contextSlot().reset();
    contextSlot() = engine::HeadlessGLContext::create();
}

void drawTexture(engine::Texture2D* texture, const engine::Rect& rect, engine::BlendFunc blend,
                 engine::Color4B color) {
    // Corners run top left, bottom left, top right, bottom right. The maximum y gets v = 0, which
    // puts the first uploaded row at the top.
    engine::Quad quad{
        {rect.getMinX(), rect.getMaxY(), 0, color, 0, 0},
        {rect.getMinX(), rect.getMinY(), 0, color, 0, 1},
        {rect.getMaxX(), rect.getMaxY(), 0, color, 1, 0},
        {rect.getMaxX(), rect.getMinY(), 0, color, 1, 1},
    };
    engine::QuadRenderer::getInstance().drawQuad(quad, texture, nullptr, blend);
}

engine::Texture2D* makeTexture(const std::vector<uint8_t>& rgba, int width, int height,
                               bool premultiplied) {
    auto* texture = new engine::Texture2D();
    // Handed to the pool before initialization, so the early null return leaks nothing.
    texture->autorelease();
    if (!texture->initWithData(rgba.data(), width, height, premultiplied)) {
        return nullptr;
    }
    return texture;
}

engine::RefPtr<engine::Image> readBack(engine::FrameBuffer& frameBuffer) {
    return frameBuffer.readImage();
}

engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
    return scenario::pixelFromTop(image, x, y);
}

::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance) {
    if (scenario::colorNear(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << scenario::describe(actual) << " is not within "
                                         << tolerance << " of " << scenario::describe(expected);
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "render-test-XXXXXX").string();
    // mkdtemp writes the unique name into the buffer it is given, so pattern has to be a writable
    // string. The result points into that buffer and is copied to m_path before pattern goes away.
    char* made = mkdtemp(pattern.data());
    m_path = made ? made : "";
}

TempFolder::~TempFolder() {
    // The overload with an error code reports file system errors there instead of throwing out of
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& name, const std::string& contents) const {
    // The temporary stream closes at the end of this statement, so the contents are written out
    // when the call returns. Binary mode keeps the bytes unchanged.
    std::ofstream(file(name), std::ios::binary) << contents;
}

}  // namespace render_test
