/*
 * Loads small PNG files through the process-wide texture cache and checks when a lookup shares,
 * refuses or drops a texture. The fixture points file lookup at its temporary folder, empties the
 * cache and writes a.png (3 by 2) and b.png (1 by 5); the tests then load them by name and count
 * what the cache holds. The cache is emptied again afterwards, since the singleton outlives each
 * test.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "support/FailureListener.h"

using namespace engine;
using namespace render_test;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here also skips the test body, but googletest still calls TearDown, so
        // removeAllTextures then runs without a context.
        if (!RenderEnvironment::context()) {
            GTEST_SKIP() << "no headless GL context on this host";
        }
        FileUtils::getInstance().setDefaultResourceRootPath(m_folder.path());
        cache().removeAllTextures();
        writePng("a.png", 3, 2);
        writePng("b.png", 1, 5);
    }
    void TearDown() override { cache().removeAllTextures(); }
    static TextureCache& cache() { return TextureCache::getInstance(); }

    void writePng(const std::string& name, int width, int height) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
        Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height));
        ASSERT_TRUE(image.saveToFile(m_folder.file(name), false));
    }

    TempFolder m_folder;
};

}  // namespace

TEST_F(TextureCacheTest, BareNamesAndFullPathsShareOneTexture) {
    Texture2D* byName = cache().addImage("a.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getPixelsWide(), 3);
    EXPECT_EQ(byName->getPixelsHigh(), 2);
    EXPECT_EQ(cache().addImage("a.png"), byName);
    EXPECT_EQ(cache().addImage(m_folder.file("a.png")), byName);
    EXPECT_EQ(cache().getTextureForKey("a.png"), byName);
    EXPECT_EQ(cache().getTextureForKey(FileUtils::getInstance().fullPathForFilename("a.png")),
              byName);
    EXPECT_EQ(cache().getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesGiveNullAndALogLineNamingThem) {
    testsupport::ExpectedErrors expectedErrors({"File not found", "Cannot decode"});
    std::vector<uint8_t> png = FileUtils::getInstance().getDataFromFile("a.png");
    ASSERT_GT(png.size(), 16u);
    // More than 16 bytes means the half keeps at least 8, the length of the PNG signature, so this
    // file still begins like a PNG and breaks off later, unlike the garbage one.
    m_folder.write("truncated.png", std::string(png.begin(), png.begin() + png.size() / 2));
    m_folder.write("garbage.png", "this is not an image at all");
    for (const char* name : {"missing.png", "truncated.png", "garbage.png"}) {
        ScopedLogCapture log;
        EXPECT_EQ(cache().addImage(name), nullptr) << name;
        EXPECT_TRUE(log.contains(name)) << name;
        // One failure, one line: the lookup or the decoder names the file, nobody repeats it.
        EXPECT_EQ(log.lines().size(), 1u) << name;
        EXPECT_EQ(cache().getTextureForKey(name), nullptr) << name;
    }
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesThatSomeoneElseHolds) {
    RefPtr<Texture2D> held = cache().addImage("a.png");
    ASSERT_TRUE(held);
    // The returned pointer is not kept in a RefPtr, so the cache is the sole holder of b.png,
    // while held is a second holder of a.png.
    ASSERT_NE(cache().addImage("b.png"), nullptr);
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureForKey("a.png"), held.get());
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);
    held.reset();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
}
