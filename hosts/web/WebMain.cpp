// mossgrove in the browser: the game over the web platform, with its settings in the browser's
// storage, photos offered to the user (share sheet or download), shipped pages in a new tab.
// The page (web/index.html) loads this and talks to it through Module and the entries below.
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "Classes/Base/GameApplication.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/audio/HostAudio.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/web/WebPlatform.h"

namespace {

constexpr const char* kTag = "web";
constexpr const char* kSettingsFolder = "/settings";
constexpr const char* kAlbumRoot = "/album";

std::unique_ptr<GameApplication> s_application;
std::string s_screen;
int s_screenWidth = 0;
int s_screenHeight = 0;
struct stat s_settingsSeen {};

// The page's options (Module.mossgroveOptions): fixedClock for tests and benchmarks.
EM_JS(int, mossgrove_option_fixed_clock, (),
      { return (Module.mossgroveOptions && Module.mossgroveOptions.fixedClock) ? 1 : 0; });

// -1 when the page gives no seed, else the seed of the random source (0 to 2^32 - 1).
// (JavaScript inside EM_JS is written so that clang-format leaves it valid: no ===.)
EM_JS(double, mossgrove_option_seed, (), {
    var seed = Module.mossgroveOptions ? Module.mossgroveOptions.seed : null;
    return (typeof seed == 'number' && seed >= 0) ? seed : -1;
});

EM_JS(void, mossgrove_mount_settings, (const char* folder), {
    var path = UTF8ToString(folder);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    // The game starts once the stored settings are read in.
    FS.syncfs(
        true, function(error) {
            if (error)
                console.error('mossgrove: settings not read: ' + error);
            Module.ccall('mossgrove_start', null, [], []);
        });
});

EM_JS(void, mossgrove_store_settings, (), {
    FS.syncfs(
        false, function(error) {
            if (error)
                console.error('mossgrove: settings not stored: ' + error);
            if (Module.onSettingsStored)
                Module.onSettingsStored(!error);
        });
});

EM_JS(void, mossgrove_offer_photo, (const char* path), {
    if (Module.offerPhoto)
        Module.offerPhoto(UTF8ToString(path));
});

EM_JS(int, mossgrove_open_page, (const char* path),
      { return Module.openPage ? (Module.openPage(UTF8ToString(path)) ? 1 : 0) : 0; });

// Settings are written to the in-memory file system; when the file changed, it goes to the
// browser's storage.
void storeSettingsWhenChanged() {
    struct stat now {};
    if (stat(engine::UserDefault::getFilePath().c_str(), &now) == 0 &&
        (now.st_mtim.tv_sec != s_settingsSeen.st_mtim.tv_sec ||
         now.st_mtim.tv_nsec != s_settingsSeen.st_mtim.tv_nsec ||
         now.st_size != s_settingsSeen.st_size || now.st_ino != s_settingsSeen.st_ino)) {
        s_settingsSeen = now;
        mossgrove_store_settings();
    }
}

// Before each animation frame: the settings to storage when they changed, and the page told
// once the first frame is on the screen (the frame before this one drew it).
void beforeFrame() {
    static int frames = 0;
    if (++frames == 2) {
        EM_ASM({
            if (Module.onFirstFrameShown)
                Module.onFirstFrameShown();
        });
    }
    storeSettingsWhenChanged();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void mossgrove_start() {
    engine::WebPlatform::Options options;
    options.fixedClock = mossgrove_option_fixed_clock() != 0;
    if (!engine::WebPlatform::start(options)) {
        EM_ASM({
            if (Module.onNoWebGL)
                Module.onNoWebGL();
        });
        return;
    }
    stat(engine::UserDefault::getFilePath().c_str(), &s_settingsSeen);
    engine::WebPlatform::setBeforeFrame(beforeFrame);
    if (const double seed = mossgrove_option_seed(); seed >= 0) {
        engine::Random::shared().setSeed(static_cast<uint32_t>(seed));
    }
    s_application = std::make_unique<GameApplication>();
    engine::WebPlatform::run([] { return s_application->applicationDidFinishLaunching(); });
    EM_ASM({
        if (Module.onGameStarted)
            Module.onGameStarted();
    });
}

EMSCRIPTEN_KEEPALIVE void mossgrove_step(int frames) {
    engine::WebPlatform::step(frames);
}

EMSCRIPTEN_KEEPALIVE void mossgrove_back() {
    engine::WebPlatform::backKey();
}

EMSCRIPTEN_KEEPALIVE void mossgrove_seed(int seed) {
    engine::Random::shared().setSeed(static_cast<uint32_t>(seed));
}

// The screen, drawn now: a pointer to width * height RGBA pixels, top row first.
EMSCRIPTEN_KEEPALIVE const char* mossgrove_read_screen() {
    s_screen = engine::WebPlatform::readScreen(&s_screenWidth, &s_screenHeight);
    return s_screen.data();
}
EMSCRIPTEN_KEEPALIVE int mossgrove_screen_width() {
    return s_screenWidth;
}
EMSCRIPTEN_KEEPALIVE int mossgrove_screen_height() {
    return s_screenHeight;
}

// Waits until the GL has drawn everything asked of it (a read-back of one pixel): for timing.
EMSCRIPTEN_KEEPALIVE void mossgrove_finish() {
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

// Frame steps run so far (the director's count): a page at rest runs none.
EMSCRIPTEN_KEEPALIVE int mossgrove_total_frames() {
    return static_cast<int>(engine::Director::getInstance()->getTotalFrames());
}

EMSCRIPTEN_KEEPALIVE int mossgrove_music_playing() {
    return engine::SoundEngine::backend().isBackgroundMusicPlaying() ? 1 : 0;
}

}  // extern "C"

int main() {
    engine::FileUtils::getInstance().setDefaultResourceRootPath("/Resources");
    engine::UserDefault::setStorageDirectory(kSettingsFolder);
    engine::installHostAudio(engine::AudioOutput::Device);
    DesktopServices* services = DesktopServices::getInstance();
    services->setAlbumRoot(kAlbumRoot);
    services->setPhotoListener(
        [](const std::string& path) { mossgrove_offer_photo(path.c_str()); });
    services->setPageOpener(
        [](const std::string& path) { return mossgrove_open_page(path.c_str()) != 0; });
    ENGINE_LOG_DEBUG(kTag, "starting");
    mossgrove_mount_settings(kSettingsFolder);
    return 0;
}
