/*
 * Plays a parsed script against a windowless platform in virtual time, one sixtieth of a second
 * per frame. `runHeadless` loads the script and makes the output folder, the application and the
 * platform, in that order, then hands the commands one by one to `ScriptRunner::run`. That method
 * turns a command into input or platform calls and lets time pass through `steps`, where quit
 * signals and the director's ending are noticed. A false result stops the script; only
 * `failureCode` tells a failure from a normal end.
 */
#include "hosts/HeadlessHost.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "hosts/PlayScript.h"
#include "hosts/PrintableText.h"
#include "hosts/QuitSignals.h"

namespace mossgrove {
namespace {

constexpr const char* kTag = "headless";
constexpr int kFramesPerSecond = 60;

// Rounds to the nearest frame but gives at least one: 0.5 s is 30 frames, while 0.001 s rounds to
// 0 and becomes 1. Drag divides by this result, so it must not be zero.
int framesFor(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds * kFramesPerSecond)));
}

// Keeps a reference to the platform, so a runner must be gone before the platform is destroyed.
class ScriptRunner {
public:
    ScriptRunner(engine::HeadlessPlatform& platform, std::string outDir)
        : m_platform(platform), m_outDir(std::move(outDir)) {}

    // False when the game ended itself (the run stops there, successfully).
    bool run(const ScriptCommand& command, int& failureCode) {
        using Kind = ScriptCommand::Kind;
        // The parser has already checked how many numbers each command carries, so the indexes
        // below need no test.
        const auto& n = command.numbers;
        switch (command.kind) {
            case Kind::Size:
                break;  // applied when the platform was made
            case Kind::Seed:
                // Takes effect when the script reaches it, replacing a seed set from the command
                // line before the run.
                engine::Random::shared().setSeed(static_cast<uint32_t>(n[0]));
                break;
            case Kind::Wait:
                // A wait of 0 passes no frame; without this test `framesFor` would turn it into
                // one.
                if (n[0] > 0) {
                    return steps(framesFor(n[0]));
                }
                break;
            case Kind::Down:
                m_platform.touchBegan(0, float(n[0]), float(n[1]));
                break;
            case Kind::Move:
                m_platform.touchMoved(0, float(n[0]), float(n[1]));
                break;
            case Kind::Up:
                m_platform.touchEnded(0, float(n[0]), float(n[1]));
                break;
            case Kind::Tap:
                m_platform.touchBegan(0, float(n[0]), float(n[1]));
                // One frame passes between press and release, so the game gets to run with the
                // finger down. If the run ends in that frame, the release is not sent.
                if (!steps(1))
                    return false;
                m_platform.touchEnded(0, float(n[0]), float(n[1]));
                break;
            case Kind::Drag: {
                const int frames = framesFor(n[4]);
                m_platform.touchBegan(0, float(n[0]), float(n[1]));
                // A frame passes before each move, so the press has a frame of its own. A drag
                // from x 0 to x 60 over 0.05 s takes 3 frames and moves to 20, 40 and 60. The last
                // move has t = 1 and lands on the end point, and the release follows it with no
                // frame between.
                for (int i = 1; i <= frames; ++i) {
                    if (!steps(1))
                        return false;
                    const double t = static_cast<double>(i) / frames;
                    m_platform.touchMoved(0, float(n[0] + (n[2] - n[0]) * t),
                                          float(n[1] + (n[3] - n[1]) * t));
                }
                m_platform.touchEnded(0, float(n[2]), float(n[3]));
                break;
            }
            case Kind::KeyBack:
                m_platform.getInbox().key(engine::KeypadKey::Back);
                break;
            case Kind::KeyMenu:
                m_platform.getInbox().key(engine::KeypadKey::Menu);
                break;
            case Kind::Background:
                // As a phone's pause: the background notification, then the hook.
                m_platform.pause();
                break;
            case Kind::Foreground:
                m_platform.resume();
                break;
            case Kind::LoseContext:
                if (!m_platform.simulateContextLoss()) {
                    ENGINE_LOG_ERROR(kTag, "line %d: the graphics context could not be made again",
                                     command.line);
                    // The false result alone would read as a normal end, so the code has to be set
                    // as well.
                    failureCode = 1;
                    return false;
                }
                break;
            case Kind::Shot: {
                // The parser admits only plain file names here, so the joined path stays directly
                // inside the output folder.
                const std::string path = m_outDir + "/" + command.name;
                if (!m_platform.saveScreenshot(path)) {
                    ENGINE_LOG_ERROR(kTag, "line %d: screenshot \"%s\" could not be written",
                                     command.line, path.c_str());
                    failureCode = 1;
                    return false;
                }
                break;
            }
        }
        // Key presses and touches may end the game; the ending takes effect on the next frame.
        return !engine::Director::getInstance()->isEnding() || steps(1);
    }

private:
    // Advances frame by frame rather than in one call, so that a signal or the game's ending can
    // cut a long wait short: `wait 3600` is 216000 frames. False means the run is over.
    bool steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (pendingQuitSignal() != 0) {
                return false;
            }
            m_platform.step(1);
            if (engine::Director::getInstance()->isEnding()) {
                // The director ends on the frame after end() was asked for; let it.
                m_platform.step(1);
                return false;
            }
        }
        return true;
    }

    engine::HeadlessPlatform& m_platform;
    std::string m_outDir;
};

}  // namespace

int runHeadless(const HostOptions& options, const ApplicationFactory& makeApplication) {
    // The whole script is checked before anything is created, so a malformed line leaves no output
    // folder behind.
    const PlayScript script = loadPlayScript(options.scriptPath);
    if (!script.error.empty()) {
        std::fprintf(stderr, "mossgrove: %s: %s\n", printable(options.scriptPath).c_str(),
                     script.error.c_str());
        return 2;
    }
    const std::string outDir = options.outDirectory.empty() ? "out" : options.outDirectory;
    if (!engine::FileUtils::getInstance().createDirectory(outDir)) {
        std::fprintf(stderr, "mossgrove: cannot create the output folder \"%s\"\n",
                     printable(outDir).c_str());
        return 1;
    }

    engine::HeadlessPlatform::Options platformOptions;
    // --size wins over the script's size line.
    platformOptions.frameWidth = options.frameWidth > 0 ? options.frameWidth : script.frameWidth;
    platformOptions.frameHeight =
        options.frameHeight > 0 ? options.frameHeight : script.frameHeight;
    platformOptions.drawEveryFrame = options.drawEveryFrame;
    platformOptions.fit = engine::FrameFit::Portrait;
    std::unique_ptr<engine::Application> app = makeApplication();
    // This hook runs before the platform is created, so it cannot count on one being there.
    if (app) {
        app->applicationWillLaunch();
    }
    std::unique_ptr<engine::HeadlessPlatform> platform =
        engine::HeadlessPlatform::create(platformOptions);
    if (!platform) {
        std::fprintf(stderr, "mossgrove: no headless graphics context could be made\n");
        return 1;
    }

    int code = 0;
    // When launching returns false, no command is run and the code stays 0.
    if (app && app->applicationDidFinishLaunching()) {
        ScriptRunner runner(*platform, outDir);
        for (const ScriptCommand& command : script.commands) {
            if (pendingQuitSignal() != 0 || !runner.run(command, code)) {
                break;
            }
        }
    }
    // The director is reset while the application and platform still exist, and the platform goes
    // last. The runner, which refers to it, has already left its scope.
    engine::Director::getInstance()->reset();
    app.reset();
    platform.reset();
    return code;
}

}  // namespace mossgrove
