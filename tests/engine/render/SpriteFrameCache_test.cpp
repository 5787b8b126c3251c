/*
 * Checks how sprite frames are loaded from property list atlases, looked up by name and removed
 * again. Small builder functions nest into a complete atlas text, which the fixture or a test
 * writes to a temporary folder that serves as the resource root, so the cache finds it by its bare
 * file name. Frame and texture caches are singletons: frames are cleared before and after each
 * test that has a context, and textures after it. Failing loads are judged by the return value,
 * the number of frames and the captured log together.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/FailureListener.h"

using namespace engine;
using namespace render_test;

namespace {

// The body is a run of key and value pairs, already in XML, that become the entries of the
// top-level dictionary.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

std::string integer(const std::string& key, int value) {
    return "<key>" + key + "</key><integer>" + std::to_string(value) + "</integer>";
}

// `extra` goes inside the frame's own dictionary, after the four required numbers, so a test can
// add optional entries such as an offset.
std::string frame(const std::string& name, int x, int y, int w, int h,
                  const std::string& extra = "") {
    return "<key>" + name + "</key><dict>" + integer("x", x) + integer("y", y) +
           integer("width", w) + integer("height", h) + extra + "</dict>";
}

// Builds the two entries an atlas needs, the texture's file name and the dictionary of frames. An
// empty `frames` gives a valid list without any frame.
std::string atlas(const std::string& texture, const std::string& frames) {
    return plist("<key>texture</key><string>" + texture + "</string><key>frames</key><dict>" +
                 frames + "</dict>");
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RenderEnvironment::context()) {
            GTEST_SKIP() << "no headless GL context on this host";
        }
        FileUtils::getInstance().setDefaultResourceRootPath(m_folder.path());
        cache().removeSpriteFrames();
        // An opaque white picture 8 wide and 4 high, 4 bytes per pixel. The frame rectangles in
        // this file are chosen against that size.
        std::vector<uint8_t> pixels(8 * 4 * 4, 255);
        Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), 8, 4));
        ASSERT_TRUE(image.saveToFile(m_folder.file("atlas.png"), false));
        // leaf gives only its rectangle, while seed also has an offset and a source size, so both
        // the defaults and the explicit values can be checked. seed ends at row 1 + 3 = 4, exactly
        // on the bottom edge, which is still allowed.
        m_folder.write("good.plist",
                       atlas("atlas.png", frame("leaf", 0, 0, 4, 4) +
                                              frame("seed", 4, 1, 2, 3,
                                                    "<key>offsetX</key><real>1</real>"
                                                    "<key>offsetY</key><real>-0.5</real>" +
                                                        integer("sourceWidth", 4) +
                                                        integer("sourceHeight", 5))));
        // A second atlas over the same picture, so removing the frames of one file can be told
        // from removing everything that uses the texture.
        m_folder.write("other.plist", atlas("atlas.png", frame("stone", 6, 0, 2, 2)));
    }
    void TearDown() override {
        cache().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }
    static SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }

    TempFolder m_folder;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, AtlasFramesCarryRectOffsetAndOriginalSize) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("good.plist"));
    SpriteFrame* leaf = cache().getSpriteFrameByName("leaf");
    SpriteFrame* seed = cache().getSpriteFrameByName("seed");
    ASSERT_TRUE(leaf && seed);
    EXPECT_EQ(seed->getRect(), Rect(4, 1, 2, 3));
    EXPECT_EQ(seed->getOffset(), Vec2(1, -0.5f));
    EXPECT_EQ(seed->getOriginalSize(), Size(4, 5));
    // Without the optional entries the offset is zero and the original size is that of the
    // rectangle, 4 by 4.
    EXPECT_EQ(leaf->getOffset(), Vec2::ZERO);
    EXPECT_EQ(leaf->getOriginalSize(), Size(4, 4));
    EXPECT_EQ(leaf->getTexture(), seed->getTexture());
    // The texture is cached under the name written in the atlas, and both frames share that one
    // object.
    EXPECT_EQ(leaf->getTexture(), TextureCache::getInstance().getTextureForKey("atlas.png"));
    // Loading it again keeps the frames already made.
    EXPECT_TRUE(cache().addSpriteFramesWithFile("good.plist"));
    // Compares pointers: a second load must not replace a frame that others may already hold.
    EXPECT_EQ(cache().getSpriteFrameByName("leaf"), leaf);
}

TEST_F(SpriteFrameCacheTest, MalformedAtlasesAreLoggedByNameAndAddNothing) {
    testsupport::ExpectedErrors expectedErrors(
        {"File not found", "Malformed property list", "no frames added"});
    struct Case {
        const char* file;
        std::string contents;  // empty: the file does not exist
    };
    // Each case breaks one thing. Against the 8 by 4 picture, outside.plist asks for x 6 + 4 = 10,
    // past the right edge, and frame b of one-bad.plist for y 3 + 2 = 5, past the bottom.
    const Case cases[] = {
        {"absent.plist", ""},
        {"not-xml.plist", "frames: leaf 0 0 4 4"},
        {"no-texture.plist", plist("<key>frames</key><dict>" + frame("a", 0, 0, 1, 1) + "</dict>")},
        {"texture-number.plist", plist("<key>texture</key><integer>3</integer>"
                                       "<key>frames</key><dict>" +
                                       frame("a", 0, 0, 1, 1) + "</dict>")},
        {"frames-array.plist",
         plist("<key>texture</key><string>atlas.png</string><key>frames</key><array/>")},
        {"no-frames.plist", atlas("atlas.png", "")},
        {"no-height.plist",
         atlas("atlas.png", "<key>a</key><dict>" + integer("x", 0) + integer("y", 0) +
                                integer("width", 2) + "</dict>")},
        {"string-width.plist",
         atlas("atlas.png", "<key>a</key><dict>" + integer("x", 0) + integer("y", 0) +
                                "<key>width</key><string>2</string>" + integer("height", 2) +
                                "</dict>")},
        {"negative-x.plist", atlas("atlas.png", frame("a", -1, 0, 2, 2))},
        {"empty-size.plist", atlas("atlas.png", frame("a", 0, 0, 0, 2))},
        {"outside.plist", atlas("atlas.png", frame("a", 6, 0, 4, 2))},
        {"missing-texture.plist", atlas("nowhere.png", frame("a", 0, 0, 1, 1))},
        // One bad frame spoils the whole atlas: the good one before it is not added either.
        {"one-bad.plist", atlas("atlas.png", frame("a", 0, 0, 2, 2) + frame("b", 0, 3, 2, 2))},
    };
    for (const auto& c : cases) {
        if (!c.contents.empty()) {
            m_folder.write(c.file, c.contents);
        }
        // A new capture for each case, so the count of one line below does not include lines from
        // earlier cases.
        ScopedLogCapture log;
        EXPECT_FALSE(cache().addSpriteFramesWithFile(c.file)) << c.file;
        EXPECT_TRUE(log.contains(c.file)) << c.file;
        // One failure, one line, whether FileUtils or the atlas reader reports it.
        EXPECT_EQ(log.lines().size(), 1u) << c.file;
        // The cache is not cleared between cases, so a frame left by one of them would make this
        // check fail from there on.
        EXPECT_EQ(cache().getSpriteFrameCount(), 0u) << c.file;
    }
}

TEST_F(SpriteFrameCacheTest, LookupOfAMissingFrameLogsItsName) {
    testsupport::ExpectedErrors expectedErrors({"no sprite frame named"});
    ScopedLogCapture log;
    // A missing name gives null rather than a placeholder frame, so callers have to check the
    // result.
    EXPECT_EQ(cache().getSpriteFrameByName("nope"), nullptr);
    EXPECT_TRUE(log.contains("nope"));
}

TEST_F(SpriteFrameCacheTest, RemovalByFileAndUnusedFrames) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile("good.plist"));
    ASSERT_TRUE(cache().addSpriteFramesWithFile("other.plist"));
    // Takes out leaf and seed but leaves stone, which came from the other file although it shows
    // the same picture.
    cache().removeSpriteFramesFromFile("good.plist");
    EXPECT_EQ(cache().getSpriteFrameCount(), 1u);
    EXPECT_NE(cache().getSpriteFrameByName("stone"), nullptr);

    ASSERT_TRUE(cache().addSpriteFramesWithFile("good.plist"));
    // This reference is what marks leaf as used; seed and stone are held by nothing but the cache
    // once the pool is empty.
    RefPtr<SpriteFrame> leaf = cache().getSpriteFrameByName("leaf");
    // References still waiting in the pool would make frames look used, so it has to be emptied
    // before the unused ones are removed.
    AutoreleasePool::current().clear();  // as the director does at the end of a frame
    cache().removeUnusedSpriteFrames();
    // Of leaf, seed and stone only leaf remains.
    EXPECT_EQ(cache().getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache().getSpriteFrameByName("leaf"), leaf.get());
    // An atlas that lost frames loads them again.
    ASSERT_TRUE(cache().addSpriteFramesWithFile("good.plist"));
    // seed was removed as unused above, so finding it shows that the repeated load read the atlas
    // again and did not stop at the frames still present.
    EXPECT_NE(cache().getSpriteFrameByName("seed"), nullptr);
}
