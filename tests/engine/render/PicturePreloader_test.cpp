#include "engine/render/PicturePreloader.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"
#include "support/FailureListener.h"

using namespace engine;
using namespace render_test;

namespace {

// Holds the worker before the files it is told to, until released.
class Gate {
public:
    explicit Gate(std::set<std::string> held) : m_held(std::move(held)) {}
    void beforeDecode(const std::string& path) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_seen.push_back(path);
        m_changed.notify_all();
        if (m_held.count(path)) {
            m_changed.wait(lock, [this] { return m_open; });
        }
    }
    void waitUntilReached(const std::string& path) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(
            lock, [&] { return std::find(m_seen.begin(), m_seen.end(), path) != m_seen.end(); });
    }
    void open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    std::vector<std::string> seen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::string> m_held;
    std::vector<std::string> m_seen;
    bool m_open = false;
};

// The texels of a texture as GL holds them, top row first (as uploaded).
std::vector<uint8_t> texelsOf(Texture2D* texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(),
                           0);
    std::vector<uint8_t> texels(static_cast<size_t>(texture->getPixelsWide()) *
                                texture->getPixelsHigh() * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture->getPixelsWide(), texture->getPixelsHigh(), GL_RGBA,
                 GL_UNSIGNED_BYTE, texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return texels;
}

class PicturePreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL();
        FileUtils::getInstance().setDefaultResourceRootPath(m_folder.path());
        TextureCache::getInstance().removeAllTextures();
        // A glow of half-transparent texels inside a transparent border, so that the
        // premultiplication and the visible part both show in the result.
        std::vector<uint8_t> rgba(40 * 30 * 4, 0);
        for (int y = 5; y < 24; ++y) {
            for (int x = 8; x < 33; ++x) {
                uint8_t* texel = &rgba[(static_cast<size_t>(y) * 40 + x) * 4];
                texel[0] = static_cast<uint8_t>(x * 7);
                texel[1] = static_cast<uint8_t>(y * 11);
                texel[2] = 201;
                texel[3] = static_cast<uint8_t>(40 + x * 5);
            }
        }
        Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), 40, 30));
        ASSERT_TRUE(image.saveToFile(m_folder.file("glow.png"), false));
        ASSERT_TRUE(image.saveToFile(m_folder.file("glow.jpg")));
        ASSERT_TRUE(image.saveToFile(m_folder.file("other.png"), false));
        std::vector<uint8_t> png = FileUtils::getInstance().getDataFromFile("glow.png");
        m_folder.write("truncated.png", std::string(png.begin(), png.begin() + png.size() / 2));
        m_folder.write("garbage.png", "not a picture");
    }
    void TearDown() override {
        PicturePreloader::getInstance().discard();
        TextureCache::getInstance().removeAllTextures();
    }
    std::string path(const char* name) const { return m_folder.file(name); }

    TempFolder m_folder;
};

}  // namespace

// A picture comes out of the texture cache the same, texel for texel and in its visible part,
// whether it was decoded ahead or by the cache; it is taken once, and it still reloads from its
// file.
TEST_F(PicturePreloaderTest, CachedTexturesAreTheSameWhetherDecodedAheadOrNot) {
    TextureCache& cache = TextureCache::getInstance();
    for (const char* name : {"glow.png", "glow.jpg"}) {
        SCOPED_TRACE(name);
        RefPtr<Texture2D> direct = cache.addImage(name);
        ASSERT_TRUE(direct);
        cache.removeAllTextures();

        PicturePreloader::getInstance().start({path(name)});
        PicturePreloader::getInstance().waitUntilIdle();
        ScopedLogCapture log;
        RefPtr<Texture2D> preloaded = cache.addImage(name);
        ASSERT_TRUE(preloaded);
        EXPECT_NE(preloaded.get(), direct.get());
        EXPECT_EQ(PicturePreloader::getInstance().pendingCount(), 0u) << "not taken";
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(preloaded->getPixelsWide(), direct->getPixelsWide());
        EXPECT_EQ(preloaded->getPixelsHigh(), direct->getPixelsHigh());
        EXPECT_EQ(preloaded->getVisibleRect(), direct->getVisibleRect());
        EXPECT_EQ(texelsOf(preloaded.get()), texelsOf(direct.get()));
        EXPECT_EQ(preloaded->getPath(), direct->getPath());
        ASSERT_TRUE(preloaded->reload());
        EXPECT_EQ(texelsOf(preloaded.get()), texelsOf(direct.get()));
        cache.removeAllTextures();
    }
}

// Files the preload cannot read or decode are not offered and log nothing there; the cache then
// loads them itself and logs the one line it always has, naming the file.
TEST_F(PicturePreloaderTest, BadFilesAreLeftToTheCacheWhichLogsThemOnce) {
    testsupport::ExpectedErrors expectedErrors({"File not found", "Cannot decode"});
    for (const char* name : {"truncated.png", "garbage.png"}) {
        SCOPED_TRACE(name);
        ScopedLogCapture log;
        PicturePreloader::getInstance().start({path(name)});
        PicturePreloader::getInstance().waitUntilIdle();
        EXPECT_EQ(PicturePreloader::getInstance().pendingCount(), 1u);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(TextureCache::getInstance().addImage(name), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("Cannot decode"));
        EXPECT_TRUE(log.contains(name));
        EXPECT_EQ(PicturePreloader::getInstance().pendingCount(), 0u);
    }
    PicturePreloader preloader;
    ScopedLogCapture log;
    preloader.start({path("missing.png"), path("truncated.png"), path("garbage.png")});
    preloader.waitUntilIdle();
    for (const char* name : {"missing.png", "truncated.png", "garbage.png"}) {
        EXPECT_FALSE(preloader.take(path(name))) << name;
    }
    EXPECT_TRUE(log.lines().empty());
}

// Asked for while the worker decodes it, a picture is waited for; asked for while it still waits
// its turn, it is handed back to the caller to decode and is not decoded by the worker at all.
TEST_F(PicturePreloaderTest, APictureBeingDecodedIsWaitedForOneNotBegunIsLeftToTheCaller) {
    Gate gate({path("glow.png")});
    PicturePreloader preloader([&gate](const std::string& file) { gate.beforeDecode(file); });
    preloader.start({path("glow.png"), path("other.png"), path("glow.jpg")});
    gate.waitUntilReached(path("glow.png"));

    EXPECT_FALSE(preloader.take(path("other.png"))) << "waits behind glow.png";
    EXPECT_EQ(preloader.pendingCount(), 2u);
    EXPECT_FALSE(preloader.take(path("unknown.png")));

    // Released once take() waits for it (or has given up without waiting, which fails below).
    std::atomic<bool> taken{false};
    std::thread release([&] {
        while (preloader.waitingCount() == 0 && !taken.load()) {
            std::this_thread::yield();
        }
        gate.open();
    });
    std::optional<PicturePreloader::Picture> picture = preloader.take(path("glow.png"));
    taken = true;
    release.join();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 40);
    EXPECT_EQ(picture->height, 30);
    // The transparent border is cut, grown by a texel for filtering.
    EXPECT_EQ(picture->visibleRect, Rect(7, 4, 27, 21));
    // Straight (x * 7, y * 11, 201, 40 + x * 5) premultiplied, rounded to nearest: at (8, 5).
    const uint8_t* texel = &picture->pixels[(5 * 40 + 8) * 4];
    EXPECT_EQ(texel[3], 80);
    EXPECT_EQ(texel[0], (56 * 80 + 127) / 255);
    EXPECT_EQ(texel[2], (201 * 80 + 127) / 255);
    EXPECT_FALSE(preloader.take(path("glow.png"))) << "given once";

    preloader.discard();
    EXPECT_EQ(preloader.pendingCount(), 0u);
    for (const std::string& seen : gate.seen()) {
        EXPECT_NE(seen, path("other.png")) << "decoded after it was handed back";
    }
}
