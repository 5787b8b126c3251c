/*
 * Runs a small two-scene game for the host tests. Launching sets the design size and search paths,
 * then starts a first scene with pictures, a title, particles and a button. Pressing the button
 * plays a sound and fades to a plain second scene, where the back key ends the director. Going to
 * the background stops animation and music, and coming back starts them again.
 */
#include "TestApplication.h"

#include <EGL/egl.h>

#include <csignal>
#include <cstdlib>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/director/TransitionFade.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace hosttest {
namespace {

// The test colours have no alpha, but the colour layers take one; 255 makes them fully opaque.
engine::Color4B opaque(const engine::Color3B& colour) {
    return engine::Color4B{colour.r, colour.g, colour.b, 255};
}

// The second scene's only layer: its colour, and the back key ends the game.
class SecondLayer : public engine::LayerColor {
public:
    static SecondLayer* create() {
        auto* layer = new SecondLayer();
        // The size is read when the layer is made, so the design resolution has to be set by then.
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        layer->initWithColor(opaque(TestApplication::kSecondColour), win.width, win.height);
        // Turns on key events for this layer, which keyBackClicked() depends on.
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    void keyBackClicked() override { engine::Director::getInstance()->end(); }
};

engine::Scene* makeSecondScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(SecondLayer::create());
    return scene;
}

// The pictures, font and particles are loaded by relative name while the scene is built, so the
// search paths must already be in place.
engine::Scene* makeFirstScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(opaque(TestApplication::kFirstColour)));

    // Two pictures in the upper third, clear of the plain point and the button.
    engine::Sprite* picture = engine::Sprite::create("bg_ipad.png");
    picture->setScale(0.25f);
    picture->setPosition(250.0f, 880.0f);
    scene->addChild(picture);
    engine::Sprite* tool = engine::Sprite::create("tool1.png");
    tool->setPosition(530.0f, 880.0f);
    scene->addChild(tool);

    engine::Label* title = engine::Label::create("Mossgrove", "fonts/Marker Felt.ttf", 56.0f);
    title->setColor(engine::Color3B{250, 220, 60});
    title->setPosition(TestApplication::kDesignWidth / 2, 720.0f);
    scene->addChild(title);

    engine::ParticleSystem* steam = engine::ParticleSystem::create("steam.plist");
    steam->setPosition(TestApplication::kDesignWidth / 2, 120.0f);
    scene->addChild(steam);

    engine::MenuItemImage* play =
        engine::MenuItemImage::create("play.png", "play.png", [](engine::Ref*) {
            // This runs at the press, not when the button is made, so the second scene is built
            // only when it is needed.
            engine::SoundEngine().playEffect("button.ogg");
            engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(
                TestApplication::kFadeSeconds, makeSecondScene(), engine::Color3B::WHITE));
        });
    engine::Menu* menu = engine::Menu::create(play);
    menu->setPosition(TestApplication::kButtonCentre);
    scene->addChild(menu);

    // For the tests of quitting by signal: the process signals itself half a second in.
    if (const char* raised = std::getenv("MOSSGROVE_TEST_RAISE")) {
        // The variable holds a signal number, such as 15 for SIGTERM. Text that is not a number
        // gives 0, and raising signal 0 sends nothing.
        const int signal = std::atoi(raised);
        // The callback runs long after this function has returned, so it captures the number by
        // copy. The wait is an action of the scene and passes only while the scene is being
        // updated.
        scene->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create([signal] { std::raise(signal); })));
    }
    return scene;
}

}  // namespace

void TestApplication::applicationWillLaunch() {
    // The current context belongs to the calling thread, so the log line tells whether this call
    // came before or after one was made current there.
    ENGINE_LOG_DEBUG(
        "test", "will launch with %s",
        eglGetCurrentContext() == EGL_NO_CONTEXT ? "no GL context" : "a GL context current");
}

bool TestApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The order matters: size and search paths come before makeFirstScene(), which loads its files
    // as it builds.
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.addSearchPath("ImageSource");
    files.addSearchPath("Music");
    director->runWithScene(makeFirstScene());
    return true;
}

// Each call here has its counterpart in applicationWillEnterForeground(), so a change to one needs
// the matching change in the other.
void TestApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::SoundEngine().pauseBackgroundMusic();
}

void TestApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::SoundEngine().resumeBackgroundMusic();
}

}  // namespace hosttest
