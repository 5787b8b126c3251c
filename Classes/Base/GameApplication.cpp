#include "Classes/Base/GameApplication.h"
#include "Classes/Base/SearchPaths.h"

#include <string>
#include <vector>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Common.h"
#include "Classes/Base/KeypadDispatchCenter.h"
#include "Classes/Base/KwVisibleRect.h"
#include "Classes/Depends/AppConfiger-x/AppConfiger.h"
#include "Classes/Layers/MenuLayer.h"
#include "Classes/Layers/ShowUILayer.h"
#include "Classes/crossplatformapi/ParentalGateLayer.h"
#include "Classes/crossplatformapi/PemInternalLibManager.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/PicturePreloader.h"

namespace {

constexpr float kDesignWidth = 768.0f;
constexpr float kDesignHeight = 1024.0f;

}  // namespace

void GameApplication::addSearchPaths() {
    if (m_searchPathsAdded) {
        return;
    }
    m_searchPathsAdded = true;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    for (const std::string& path : gameSearchPaths()) {
        files.addSearchPath(path);
    }
}

void GameApplication::applicationWillLaunch() {
    addSearchPaths();
    // Decoding them is most of what the first frame does besides the context's own set-up, and
    // needs no context. A picture that is missing is left to the menu, which logs it.
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::vector<std::string> paths;
    for (const std::string& name : MenuLayer::pictures()) {
        if (files.isFileExist(name)) {
            paths.push_back(files.fullPathForFilename(name));
        }
    }
    engine::PicturePreloader::getInstance().start(paths);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    director->getKeypadDispatcher()->addDelegate(KeypadDispatchCenter::getInstance());
    // A grown-ups' gate takes the back key from the screen under it while it is up.
    ParentalGateLayer::setBackKeyRoute([](engine::Ref* gate, bool open) {
        open ? KeypadDispatchCenter::getInstance()->addDelegate(gate)
             : KeypadDispatchCenter::getInstance()->removeDelegate(gate);
    });

    // What saves killed mid-write left: the photos' temporaries here, the settings' when the
    // store is first opened. Both before anything is written.
    PemInternalLibManager::getInstance()->removeStaleAlbumTemporaries(ShowUILayer::kAlbumName);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->getBoolForKey("IsFistLoading")) {
        {
            // One write (each one syncs the disk, on the way to the first frame): a crash here
            // leaves either no marker or all four keys.
            engine::UserDefault::Batch firstLaunch;
            store->setBoolForKey("BackgroundState", true);
            store->setBoolForKey("EffectState", true);
            store->setBoolForKey("IsFistLoading", true);
            store->setIntegerForKey("LOCAL_PAREMETER", 1);
        }
        engine::UserDefault::destroyInstance();
        store = engine::UserDefault::getInstance();
    }
    const bool musicOn = store->getBoolForKey("BackgroundState");
    const bool effectsOn = store->getBoolForKey("EffectState");
    cpp_cgame::AudioEngine* audio = cpp_cgame::AudioEngine::sharedEngine();
    {
        engine::UserDefault::Batch storedStates;
        audio->setBackgroundMusicEnabled(musicOn);
        audio->setEffectEnabled(effectsOn);
    }
    // The director always has a view: the host's, or its own that the host sized.
    engine::GLView* view = director->getOpenGLView();
    director->setAnimationInterval(1.0 / 60.0);

    KwVisibleRect::setupVisibleRect(view->getFrameSize(),
                                    engine::Size(kDesignWidth, kDesignHeight));
    const engine::Size& real = KwVisibleRect::getRealDesignSize();
    view->setDesignResolutionSize(real.width, real.height);

    addSearchPaths();

    // The scene enters at the next frame, after the sound table below is in place.
    director->runWithScene(MenuLayer::scene());
    // The menu has taken what was decoded for it; nothing else is.
    engine::PicturePreloader::getInstance().discard();

    cpp_cgame::AppConfiger* configer = cpp_cgame::AppConfiger::sharedConfiger();
    configer->setConfigDataSource("DoreriVEDConfig.plist");
    if (const engine::ValueMap* soundInfo = configer->getSoundInfo()) {
        audio->setSoundInfo(*soundInfo);
    }
    audio->playBackgroundMusic("MenuBGMMusic", true);
    Common::shareCommon()->menuMusicPlaying = true;
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    cpp_cgame::AudioEngine::sharedEngine()->engine::SoundEngine::pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    cpp_cgame::AudioEngine::sharedEngine()->resumeBackgroundMusic();
}
