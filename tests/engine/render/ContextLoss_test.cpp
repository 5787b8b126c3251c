#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TintFragment.h"

using namespace engine;
using namespace render_test;

namespace {}  // namespace

// The engine's reload path after the context is destroyed and made anew: programs (with the
// uniform values the game had set), file and data textures and frame buffers work again, and
// the same draw gives the same pixels. Textures that were not reloaded must not delete, when
// they die, the names that the new context has handed to others.
TEST(ContextLoss, ReloadedProgramsTexturesAndTargetsDrawTheSamePixels) {
    REQUIRE_GL();
    // Made first, so they hold the low names that the new context hands out again.
    std::vector<RefPtr<Texture2D>> orphans;
    for (int i = 0; i < 16; ++i) {
        orphans.push_back(makeTexture({9, 9, 9, 255}, 1, 1));
    }
    AutoreleasePool::current().clear();  // the orphans die with the vector
    TempFolder folder;
    const uint8_t fileTexels[8] = {255, 0, 0, 128, 0, 255, 0, 255};
    Image fileImage;
    ASSERT_TRUE(fileImage.initWithRawData(fileTexels, 2, 1));
    ASSERT_TRUE(fileImage.saveToFile(folder.file("loss.png"), false));
    FileUtils::getInstance().setDefaultResourceRootPath(folder.path());

    TextureCache& textures = TextureCache::getInstance();
    Texture2D* fromFile = textures.addImage("loss.png");
    const uint8_t dataTexel[4] = {0, 0, 255, 255};
    Image dataImage;
    dataImage.initWithRawData(dataTexel, 1, 1);
    Texture2D* fromData = textures.addImage(&dataImage, "loss-data");
    ASSERT_TRUE(fromFile && fromData);
    RefPtr<GLProgram> tint = GLProgram::createWithByteArrays(
        GLProgram::positionTextureColorVertexSource(), testsupport::kTintFragment);
    ASSERT_TRUE(tint);
    GLProgramCache::getInstance().addGLProgram(tint, "loss-tint");
    auto canvas = FrameBuffer::create(8, 2);
    ASSERT_TRUE(canvas);

    auto drawScene = [&] {
        tint->setUniformLocationWith4f(tint->getUniformLocation("u_tint"), 1, 1, 0, 1);
        canvas->clear(Color4F{0.2f, 0.2f, 0.2f, 1});
        canvas->begin();
        drawTexture(fromFile, Rect(0, 0, 2, 2));
        drawTexture(fromData, Rect(2, 0, 2, 2));
        const Color4B white = Color4B::WHITE;
        Quad quad{{4, 2, 0, white, 0, 0},
                  {4, 0, 0, white, 0, 1},
                  {8, 2, 0, white, 1, 0},
                  {8, 0, 0, white, 1, 1}};
        Texture2D* plain = textures.getTextureForKey("loss-data");
        QuadRenderer::getInstance().drawQuad(quad, plain, tint, BlendFunc::DISABLE);
        canvas->end();
        return readBack(*canvas);
    };
    RefPtr<Image> before = drawScene();
    ASSERT_TRUE(before);
    // Half-transparent red over grey, green, blue, and blue tinted yellow (black, opaque).
    EXPECT_TRUE(colorNear(pixelAt(*before, 0, 0), {153, 25, 25, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*before, 1, 0), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*before, 3, 0), {0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*before, 7, 0), {0, 0, 0, 255}));

    RenderEnvironment::replaceContext();
    ASSERT_TRUE(RenderEnvironment::context());
    GLProgramCache::getInstance().reloadAllGLPrograms();
    textures.reloadAllTextures();
    ASSERT_TRUE(canvas->recreate());
    QuadRenderer::getInstance().invalidateStateCache();

    const GLuint liveNames[] = {fromFile->getName(), fromData->getName(),
                                canvas->getTexture()->getName()};
    bool collision = std::any_of(orphans.begin(), orphans.end(), [&](const auto& orphan) {
        return std::find(std::begin(liveNames), std::end(liveNames), orphan->getName()) !=
               std::end(liveNames);
    });
    EXPECT_TRUE(collision) << "the new context reused no old name; the orphan check proves nothing";
    orphans.clear();

    RefPtr<Image> after = drawScene();
    ASSERT_TRUE(after);
    for (int x = 0; x < 8; ++x) {
        EXPECT_TRUE(colorNear(pixelAt(*after, x, 0), pixelAt(*before, x, 0))) << "x = " << x;
        EXPECT_TRUE(colorNear(pixelAt(*after, x, 1), pixelAt(*before, x, 1))) << "x = " << x;
    }
    textures.removeTextureForKey("loss-data");
    textures.removeTextureForKey("loss.png");
}
