#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "RenderFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/render/DriverRelease.h"
#include "engine/render/FrameBuffer.h"

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::FrameBuffer;
using render_test::pixelAt;
using render_test::readBack;

// Called with a canvas bound, a scissor box and a clear colour of its own, it leaves all three
// as they were and changes no pixel: neither the bound canvas's nor another one's, and the
// next clear still clears with the caller's colour inside the caller's box.
TEST(DriverRelease, LeavesEveryFrameBufferAndTheStateAsTheyWere) {
    REQUIRE_GL();
    auto bound = FrameBuffer::create(8, 8);
    auto other = FrameBuffer::create(4, 4);
    ASSERT_TRUE(bound && other);
    other->clear(Color4F{0, 0, 1, 1});
    bound->begin();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 2, 2);
    glClearColor(0, 1, 0, 1);

    engine::releaseDeletedGLObjects();

    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(GLuint(framebuffer), bound->getName());
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glClear(GL_COLOR_BUFFER_BIT);  // green in the bottom-left 2 x 2 only
    glDisable(GL_SCISSOR_TEST);
    bound->end();
    engine::RefPtr<engine::Image> image = readBack(*bound);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAt(*image, 0, 7), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(*image, 3, 7), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*image, 0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*readBack(*other), 2, 2), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
