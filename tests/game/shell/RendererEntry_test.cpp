/*
 * Drives the host's entry point through a launch, the loss of the GL context and a second surface,
 * on a headless context and a temporary resource root. The application, running scene, background
 * texture and log count taken after the first call are checked again after the second, which shows
 * what was kept and what was rebuilt. The end removes the observer and resets the director, audio
 * backend and worker thread while the context still exists.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <filesystem>

#include "Classes/Base/GameApplication.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/Base/RendererEntry.h"
#include "Classes/crossplatformapi/BackgroundWork.h"
#include "ShellFixture.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/headless/HeadlessGLContext.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

// The phone host's path: one surface-created call launches the game; after a context loss the
// next call rebuilds the graphics and tells the render textures, and launches nothing.
// One test, because the application lives for the whole process.
TEST(RendererEntry, FirstCallLaunchesLaterCallsOnlyReload) {
    auto context = engine::HeadlessGLContext::create();
    ASSERT_NE(context, nullptr);
    shelltest::useGameEnvironment("shell_renderer_entry");
    // A resource root with all seven asset folders and no search path yet: the launch must add
    // them itself, in order. Three are the game's folders; the language folders are empty.
    const std::string root = shelltest::freshDirectory("shell_renderer_entry_root");
    const std::vector<std::string> folders = {
        "ImageSource", "Music", "en.lproj", "fonts", "ja.lproj", "zh-Hans.lproj", "zh-Hant.lproj"};
    for (const std::string& folder : folders) {
        const std::filesystem::path real = std::filesystem::path(shelltest::kResources) / folder;
        if (std::filesystem::exists(real)) {
            std::filesystem::create_directory_symlink(real, root + "/" + folder);
        } else {
            std::filesystem::create_directory(root + "/" + folder);
        }
    }
    std::filesystem::create_symlink(shelltest::kResources + "/DoreriVEDConfig.plist",
                                    root + "/DoreriVEDConfig.plist");
    // These two calls must follow useGameEnvironment, which sets up search paths of its own; with
    // those left in place the test could not show that the launch adds them.
    engine::FileUtils::getInstance().setDefaultResourceRootPath(root);
    engine::FileUtils::getInstance().setSearchPaths({});
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setScreenDrawingEnabled(false);  // no screen framebuffer on this context

    // Opened before the launch so that its log lines are counted.
    engine::ScopedLogCapture log;
    ASSERT_EQ(RendererEntry::getApplication(), nullptr);
    RendererEntry::surfaceCreated(1080, 1920);
    GameApplication* application = RendererEntry::getApplication();
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(BackgroundWork::isUsingWorkerThread()) << "photos are written off the GL thread";
    EXPECT_EQ(KwVisibleRect::getFrameSize(), engine::Size(1080, 1920));
    // This message serves as the launch counter: one now, and still one after the second call. The
    // text must match the log letter for letter.
    EXPECT_EQ(log.count("set background musci"), 1);
    std::vector<std::string> expectedPaths;
    for (const std::string& folder : folders) {
        expectedPaths.push_back(root + "/" + folder + "/");
    }
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths(), expectedPaths);
    director->mainLoop(1.0f / 60);
    engine::Scene* menu = director->getRunningScene();
    ASSERT_NE(menu, nullptr);
    // Loaded before the context is lost, so that the reload has a texture to make again under the
    // same pointer.
    engine::Texture2D* background = engine::TextureCache::getInstance().addImage("bg_ipad.png");
    ASSERT_NE(background, nullptr);

    int foregroundPosts = 0;
    // Just its address is used, as the key for removing the observer.
    int observerTarget = 0;
    engine::NotificationCenter::getInstance().addObserver(
        &observerTarget, [&](engine::Ref*) { ++foregroundPosts; }, "event_come_to_foreground");

    // The old context goes before the new one is made; assigning directly would keep both alive
    // for a moment.
    context.reset();
    context = engine::HeadlessGLContext::create();
    ASSERT_NE(context, nullptr);
    // Grey, so that reading black afterwards proves the second call set the colour again.
    director->setClearColor({0.5f, 0.5f, 0.5f, 1.0f});
    RendererEntry::surfaceCreated(1080, 1920);

    EXPECT_EQ(RendererEntry::getApplication(), application);
    EXPECT_EQ(log.count("set background musci"), 1) << "the launch ran again";
    EXPECT_EQ(foregroundPosts, 1);
    EXPECT_EQ(director->getClearColor(), engine::Color4F::BLACK);
    // A new context knows none of the old one's texture names, so the name must have been
    // generated and bound in it.
    EXPECT_TRUE(glIsTexture(background->getName())) << "textures were not made again";
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(director->getRunningScene(), menu);

    // The callback refers to the local foregroundPosts, so it must be gone before the test
    // returns.
    engine::NotificationCenter::getInstance().removeAllObservers(&observerTarget);
    director->reset();
    director->mainLoop(0.0f);
    director->setScreenDrawingEnabled(true);
    engine::SoundEngine::setBackend(nullptr);
    BackgroundWork::useWorkerThread(false);
}

}  // namespace
