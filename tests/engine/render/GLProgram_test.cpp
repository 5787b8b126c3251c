/*
 * Tests shader programs from building to rebuilding: failed builds are logged, uniform changes
 * split the queued quads at the right place, and the cache replaces, rebuilds and lazily builds
 * its programs. Drawing goes through the shared quad renderer, which queues quads until something
 * flushes them, so the tests count draw calls as well as read pixels. The program cache is shared
 * too, and one test empties it while another replaces the whole context.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/TintFragment.h"
#include "support/FailureListener.h"

using namespace engine;
using namespace render_test;

namespace {

// Queues one quad covering the rectangle with the given program. The corners go top-left,
// bottom-left, top-right, bottom-right, with v = 0 at the top because canvas y runs up.
void drawWithProgram(Texture2D* texture, const Rect& rect, GLProgram* program) {
    const Color4B white = Color4B::WHITE;
    Quad quad{{rect.getMinX(), rect.getMaxY(), 0, white, 0, 0},
              {rect.getMinX(), rect.getMinY(), 0, white, 0, 1},
              {rect.getMaxX(), rect.getMaxY(), 0, white, 1, 0},
              {rect.getMaxX(), rect.getMinY(), 0, white, 1, 1}};
    QuadRenderer::getInstance().drawQuad(quad, texture, program, BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace

// A failed build returns null and logs a single line that names the stage and carries the driver's
// own text.
TEST(GLProgram, CompileAndLinkErrorsAreLoggedWithTheDriversLog) {
    testsupport::ExpectedErrors expectedErrors({"failed to compile", "failed to link"});
    REQUIRE_GL();
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* message;
    };
    const char* vertex = GLProgram::positionTextureColorVertexSource();
    // Each source breaks just one stage: an undeclared name, then an int assigned to the vec4
    // gl_FragColor (GLSL ES 1.00 has no implicit conversion), then two shaders that compile alone
    // but do not fit together.
    const Case cases[] = {
        {"vertex compile", "#version 100\nvoid main() { gl_Position = undeclared; }\n",
         GLProgram::positionTextureColorFragmentSource(), "vertex shader failed to compile"},
        {"fragment compile", vertex, "#version 100\nvoid main() { gl_FragColor = 1; }\n",
         "fragment shader failed to compile"},
        // The fragment stage reads a varying the vertex stage never declares.
        {"link", vertex,
         "#version 100\nprecision mediump float;\nvarying vec4 v_missing;\n"
         "void main() { gl_FragColor = v_missing; }\n",
         "failed to link"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the count of one line belongs to this build alone.
        ScopedLogCapture log;
        EXPECT_EQ(GLProgram::createWithByteArrays(c.vertex, c.fragment), nullptr) << c.name;
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        const std::string& message = lines[0].message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        // Mesa's info log follows the colon.
        EXPECT_NE(message.find("error", message.find(": ")), std::string::npos)
            << c.name << ": " << message;
    }
}

// A uniform changed between two draws of one program applies to the second only: the setter
// draws what was queued with the old value first. An unchanged value splits nothing.
TEST(GLProgram, UniformSettersFlushQueuedQuadsOnlyWhenTheValueChanges) {
    REQUIRE_GL();
    RefPtr<GLProgram> program = GLProgram::createWithByteArrays(
        GLProgram::positionTextureColorVertexSource(), testsupport::kTintFragment);
    ASSERT_TRUE(program);
    GLint tint = program->getUniformLocation("u_tint");
    // GL gives -1 for a uniform that the linked program does not use, and setting -1 is silently
    // ignored, so the test would otherwise go on without a tint.
    ASSERT_GE(tint, 0);
    RefPtr<Texture2D> white = makeTexture({255, 255, 255, 255}, 1, 1);
    auto canvas = FrameBuffer::create(8, 2);
    ASSERT_TRUE(canvas);
    QuadRenderer& renderer = QuadRenderer::getInstance();

    canvas->begin();
    program->setUniformLocationWith4f(tint, 1, 0, 0, 1);
    // Reset after the first setter, so that the counter covers only the quads drawn below.
    renderer.resetCounters();
    drawWithProgram(white, Rect(0, 0, 2, 2), program);
    // The same value again: the first quad stays queued and the second joins its batch.
    program->setUniformLocationWith4f(tint, 1, 0, 0, 1);
    drawWithProgram(white, Rect(2, 0, 2, 2), program);
    // The new value forces out both red quads as one draw call. Without that flush they would be
    // drawn later with the green tint.
    program->setUniformLocationWith4f(tint, 0, 1, 0, 1);
    EXPECT_EQ(renderer.getDrawCallsThisFrame(), 1);
    drawWithProgram(white, Rect(4, 0, 2, 2), program);
    canvas->end();

    RefPtr<Image> image = readBack(*canvas);
    EXPECT_TRUE(colorNear(pixelAt(*image, 1, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*image, 3, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*image, 5, 1), {0, 255, 0, 255}));
    // The green quad is the second call, sent by the time the canvas has been ended and read back.
    EXPECT_EQ(renderer.getDrawCallsThisFrame(), 2);
}

TEST(GLProgramCache, HoldsOneProgramPerKeyAndReplacesOnAdd) {
    REQUIRE_GL();
    GLProgramCache& cache = GLProgramCache::getInstance();
    GLProgram* standard = cache.getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    ASSERT_NE(standard, nullptr);
    EXPECT_NE(cache.getGLProgram(GLProgram::SHADER_POSITION_COLOR), nullptr);
    // Loading the defaults a second time must keep the programs already there, since callers may
    // hold the raw pointer.
    cache.loadDefaultGLPrograms();
    EXPECT_EQ(cache.getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR), standard);
    EXPECT_EQ(cache.getGLProgram("no such key"), nullptr);

    RefPtr<GLProgram> first = GLProgram::createWithByteArrays(
        GLProgram::positionTextureColorVertexSource(), testsupport::kTintFragment);
    RefPtr<GLProgram> second = GLProgram::createWithByteArrays(
        GLProgram::positionTextureColorVertexSource(), testsupport::kTintFragment);
    ASSERT_TRUE(first && second);
    // Drops the references still held by the pool. What remains is the local one, so the count is
    // 2 once the cache adds its own and 1 after the cache lets go.
    AutoreleasePool::current().clear();
    cache.addGLProgram(first, "cache-test");
    EXPECT_EQ(first->getReferenceCount(), 2u);
    cache.addGLProgram(second, "cache-test");
    EXPECT_EQ(cache.getGLProgram("cache-test"), second.get());
    EXPECT_EQ(first->getReferenceCount(), 1u);
}

// A program kept from a context that is gone is made again, with the values it had, when it
// is next asked for: its old name would mean nothing here, or another program.
TEST(GLProgramCache, AProgramFromAContextThatIsGoneIsMadeAgainInTheNewOne) {
    REQUIRE_GL();
    GLProgramCache& cache = GLProgramCache::getInstance();
    RefPtr<GLProgram> tint = GLProgram::createWithByteArrays(
        GLProgram::positionTextureColorVertexSource(), testsupport::kTintFragment);
    ASSERT_TRUE(tint);
    cache.addGLProgram(tint, "old-context");
    // Set before the context is replaced, so the value can survive only if the program object
    // remembers it on the CPU side.
    tint->setUniformLocationWith4f(tint->getUniformLocation("u_tint"), 0.25f, 0.5f, 0, 1);

    RenderEnvironment::replaceContext();
    ASSERT_TRUE(RenderEnvironment::context());
    GLProgram* found = cache.getGLProgram("old-context");
    // The lookup rebuilds the program inside the same object, so pointers held elsewhere stay
    // good. Only the GL name behind it is new.
    ASSERT_EQ(found, tint.get());
    EXPECT_EQ(found->getContextGeneration(), GLContext::generation());
    ASSERT_EQ(glIsProgram(found->getProgram()), GL_TRUE);
    GLfloat value[4] = {};
    // Read from GL itself and not from the object's record, which proves that the values were
    // uploaded to the new program.
    glGetUniformfv(found->getProgram(), found->getUniformLocation("u_tint"), value);
    EXPECT_FLOAT_EQ(value[0], 0.25f);
    EXPECT_FLOAT_EQ(value[1], 0.5f);
}

// The standard programs are built as they are first drawn with, each alone: after a purge (as
// at a context's start) a textured quad builds only the textured program, a plain colour then
// builds its own, and both draw at once.
TEST(GLProgramCache, BuildsEachStandardProgramWhenItIsFirstDrawnWith) {
    REQUIRE_GL();
    GLProgramCache& cache = GLProgramCache::getInstance();
    // Earlier tests may have left the standard programs built, and the null check below needs an
    // empty cache.
    cache.purge();
    RefPtr<Texture2D> red = makeTexture({255, 0, 0, 255}, 1, 1);
    auto canvas = FrameBuffer::create(4, 2);
    ASSERT_TRUE(canvas);
    QuadRenderer& renderer = QuadRenderer::getInstance();

    canvas->begin();
    drawTexture(red, Rect(0, 0, 2, 2));
    // The quad is only queued until now. The flush draws it, so its program has to exist
    // afterwards.
    renderer.flush();
    EXPECT_NE(cache.findGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR), nullptr);
    // The find call only looks, whereas getGLProgram would build the missing program and spoil the
    // check.
    EXPECT_EQ(cache.findGLProgram(GLProgram::SHADER_POSITION_COLOR), nullptr);
    renderer.drawSolidRect(Rect(2, 0, 2, 2), Color4F{0, 0, 1, 1});
    canvas->end();
    EXPECT_NE(cache.findGLProgram(GLProgram::SHADER_POSITION_COLOR), nullptr);

    RefPtr<Image> image = readBack(*canvas);
    // The pixels show that a program built in the middle of a frame already draws in that frame:
    // red on the left half, blue on the right.
    EXPECT_TRUE(colorNear(pixelAt(*image, 0, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*image, 3, 1), {0, 0, 255, 255}));
}
