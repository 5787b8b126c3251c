// The game itself on a 1080 x 1920 headless frame, driven through its buttons as a child would:
// home, the white man, the grooming screen, dress-up with a hairstyle from the chooser, the show
// screen, a pen stroke, the photo, and home again after the question.
//
//   bench_screens                  the first frame, the three screens' frames and the photo
//   bench_screens --playthroughs N peak memory after play-through 1, 10, 20... and N, with
//                                  nothing measured on the way (a fresh process for each N)
//   bench_screens --first-frame    the first frame alone (for a profiler)
//   bench_screens --memory [--playthroughs N]
//                                  where the memory is at each step of N play-throughs (one by
//                                  default), its peak during the step, and the frame with the
//                                  largest resident set
//
// Frames: for the grooming, dress-up and show screens, each sample is one game frame (every
// frame drawn, GL finished) paired with two plain-GL replays of a captured draw list in the
// same state: the full list the screen's nodes give with the engine's culling off (every
// canvas, every picture's whole quad), and the list the engine now sends (with the scissor box
// that keeps a picture's draw to its visible part). A replay uses its
// own two programs, one vertex buffer, and copies of the textures uploaded as plain textures
// (a texture that was rendered into costs far more to sample on Mesa's software rasteriser),
// so it is the floor that the list itself costs. Reported: medians in ms and the medians of
// the per-sample ratios, and the pixels each list covers (its quads' boxes on the frame, cut to
// their scissor boxes, in megapixels; 2.1 is one whole frame).
//
// The photo: the tap's own frame (the touch's end handled and the frame step after it, which
// draws and reads back the photo), every frame after it until the photo is on disk, and the
// time from the tap to the file against a read-back plus JPEG encode and write of the same
// canvas alone; each as the phone steps (every step drawn, except that the photo's step is an
// idle step that draws no screen, as AndroidPlatform runs it) and as the window does (only
// steps that can differ, the photo's step leaving the screen as it was).
//
// Memory: VmHWM (peak resident set) from /proc/self/status.
#include <GLES2/gl2.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Base/AudioEngine.h"
#include "Classes/Base/Dialog.h"
#include "Classes/Base/GameApplication.h"
#include "Classes/COM/TSprite.h"
#include "Classes/Layers/ChooseLayer.h"
#include "Classes/Layers/DrassUpUILayer.h"
#include "Classes/Layers/DrssUpLayer.h"
#include "Classes/Layers/GameScene.h"
#include "Classes/Layers/GameUILayer.h"
#include "Classes/Layers/MenuLayer.h"
#include "Classes/Layers/SelectLayer.h"
#include "Classes/Layers/ShowLayer.h"
#include "Classes/Layers/ShowUILayer.h"
#include "Classes/crossplatformapi/BackgroundWork.h"
#include "Classes/crossplatformapi/desktop/DesktopServices.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace {

using engine::CapturedBatch;
using engine::Director;
using engine::Node;
using engine::QuadRenderer;
using engine::Vec2;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kSamples = 40;

const Clock::time_point g_start = Clock::now();

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// User and system time of the whole process so far: unlike the wall clock, it hardly moves
// with the machine's load.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A field of /proc/self/status in MiB (its values are in kB).
double statusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::atof(line.c_str() + length + 1) / 1024.0;
        }
    }
    return 0.0;
}

// Resident memory by mapping (the file's name, or [heap], [anon] and the like), largest first.
void printMappings(size_t count) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    std::vector<std::pair<std::string, double>> sizes;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < line.find(' ')) {
            // "start-end perms offset dev inode   name"
            size_t at = 0;
            for (int field = 0; field < 5 && at != std::string::npos; ++field) {
                at = line.find(' ', at);
                at = at == std::string::npos ? at : line.find_first_not_of(' ', at);
            }
            name = at == std::string::npos ? "[anon]" : line.substr(at);
        } else if (line.rfind("Rss:", 0) == 0) {
            const double mib = std::atof(line.c_str() + 4) / 1024.0;
            auto it = std::find_if(sizes.begin(), sizes.end(),
                                   [&](const auto& entry) { return entry.first == name; });
            if (it == sizes.end()) {
                sizes.emplace_back(name, mib);
            } else {
                it->second += mib;
            }
        }
    }
    std::sort(sizes.begin(), sizes.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (size_t i = 0; i < std::min(count, sizes.size()); ++i) {
        std::printf("    %7.1f MiB  %s\n", sizes[i].second, sizes[i].first.c_str());
    }
}

double peakRssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0.0;
}

double rssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0.0;
}

// Draws captured lists with plain GL.
class Replayer {
public:
    bool init() {
        const char* vertex = R"(#version 100
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
})";
        const char* textured = R"(#version 100
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); })";
        const char* coloured = R"(#version 100
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() { gl_FragColor = v_color; })";
        m_textured = link(vertex, textured);
        m_coloured = link(vertex, coloured);
        glGenBuffers(1, &m_vertexBuffer);
        glGenBuffers(1, &m_indexBuffer);
        return m_textured && m_coloured;
    }

    // Points the list's textures at plain copies of their pixels.
    void useCopies(std::vector<CapturedBatch>& list) {
        for (CapturedBatch& batch : list) {
            if (batch.texture) {
                batch.texture = copyOf(batch.texture, batch.textureWidth, batch.textureHeight);
            }
        }
    }

    // Draws the batches that went to `framebuffer`, after clearing it as the director does.
    void draw(const std::vector<CapturedBatch>& list, GLuint framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        const engine::Color4F& clear = Director::getInstance()->getClearColor();
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        for (const CapturedBatch& batch : list) {
            if (batch.framebuffer != framebuffer) {
                continue;
            }
            const GLuint program = !batch.standardProgram ? batch.program
                                   : batch.texture        ? m_textured
                                                          : m_coloured;
            glUseProgram(program);
            const GLint mvp =
                glGetUniformLocation(program, batch.standardProgram ? "u_mvp" : "u_MVPMatrix");
            glUniformMatrix4fv(mvp, 1, GL_FALSE, batch.projection.m);
            glBlendFunc(batch.blend.src, batch.blend.dst);
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            constexpr GLsizei stride = sizeof(engine::V3F_C4B_T2F);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * stride),
                         batch.vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices.size() * 2),
                         batch.indices.data(), GL_STREAM_DRAW);
            glEnableVertexAttribArray(0);
            glEnableVertexAttribArray(1);
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(12));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(16));
            if (batch.scissored) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(batch.scissor[0], batch.scissor[1], batch.scissor[2], batch.scissor[3]);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indices.size()), GL_UNSIGNED_SHORT, nullptr);
            glDisable(GL_SCISSOR_TEST);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        QuadRenderer::getInstance().invalidateStateCache();
    }

private:
    GLuint copyOf(GLuint texture, int width, int height) {
        for (const auto& [original, copy] : m_copies) {
            if (original == texture) {
                return copy;
            }
        }
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &framebuffer);
        GLuint copy = 0;
        glGenTextures(1, &copy);
        glBindTexture(GL_TEXTURE_2D, copy);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        m_copies.emplace_back(texture, copy);
        return copy;
    }

    static GLuint compile(GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
    static GLuint link(const char* vertex, const char* fragment) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vertex));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            return 0;
        }
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        return program;
    }

    GLuint m_textured = 0;
    GLuint m_coloured = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::vector<std::pair<GLuint, GLuint>> m_copies;
};

struct ListSize {
    int calls = 0;
    int quads = 0;
    double megapixels = 0.0;   // the quads' boxes on the frame, inside their scissor boxes
    double unscissored = 0.0;  // the same boxes whole
};

ListSize sizeOf(const std::vector<CapturedBatch>& list, GLuint framebuffer) {
    ListSize size;
    for (const CapturedBatch& batch : list) {
        if (batch.framebuffer != framebuffer) {
            continue;
        }
        ++size.calls;
        size.quads += int(batch.indices.size() / 6);
        const float* m = batch.projection.m;
        for (size_t q = 0; q + 3 < batch.vertices.size(); q += 4) {
            float low[2] = {float(kWidth), float(kHeight)};
            float high[2] = {0.0f, 0.0f};
            for (size_t v = q; v < q + 4; ++v) {
                const engine::V3F_C4B_T2F& p = batch.vertices[v];
                const float pixel[2] = {(m[0] * p.x + m[4] * p.y + m[12] + 1.0f) * 0.5f * kWidth,
                                        (m[1] * p.x + m[5] * p.y + m[13] + 1.0f) * 0.5f * kHeight};
                for (int axis = 0; axis < 2; ++axis) {
                    low[axis] = std::min(low[axis], pixel[axis]);
                    high[axis] = std::max(high[axis], pixel[axis]);
                }
            }
            const float limits[2][2] = {
                {batch.scissored ? float(batch.scissor[0]) : 0.0f,
                 batch.scissored ? float(batch.scissor[0] + batch.scissor[2]) : float(kWidth)},
                {batch.scissored ? float(batch.scissor[1]) : 0.0f,
                 batch.scissored ? float(batch.scissor[1] + batch.scissor[3]) : float(kHeight)}};
            const float frame[2] = {float(kWidth), float(kHeight)};
            double area = 1.0;
            double whole = 1.0;
            for (int axis = 0; axis < 2; ++axis) {
                const float from = std::max(low[axis], 0.0f);
                const float to = std::min(high[axis], frame[axis]);
                whole *= std::max(to - from, 0.0f);
                area *=
                    std::max(std::min(to, limits[axis][1]) - std::max(from, limits[axis][0]), 0.0f);
            }
            size.megapixels += area / 1e6;
            size.unscissored += whole / 1e6;
        }
    }
    return size;
}

class Bench {
public:
    bool start() {
        const std::string root = MOSSGROVE_SOURCE_DIR;
        m_work = std::filesystem::temp_directory_path() /
                 ("bench_screens_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_work);
        std::filesystem::create_directories(m_work / "data");
        engine::FileUtils::getInstance().setDefaultResourceRootPath(root + "/Resources");
        engine::UserDefault::setStorageDirectory((m_work / "data").string());
        engine::SoundEngine::setBackend(std::make_shared<engine::SilentAudioBackend>());
        DesktopServices* services = DesktopServices::getInstance();
        services->setAlbumRoot((m_work / "album").string());
        services->setHeadless(true);
        services->setToastsEnabled(false);
        // As in the window: photos are encoded and written on a worker thread.
        BackgroundWork::useWorkerThread(true);
        engine::Random::shared().setSeed(1);

        engine::HeadlessPlatform::Options options;
        options.frameWidth = kWidth;
        options.frameHeight = kHeight;
        options.drawEveryFrame = true;
        // As the hosts do: the home menu's pictures decode while the context is made.
        m_app = std::make_unique<GameApplication>();
        m_app->applicationWillLaunch();
        m_platform = engine::HeadlessPlatform::create(options);
        if (!m_platform) {
            std::fprintf(stderr, "bench_screens: no headless GL context\n");
            return false;
        }
        m_app->applicationDidFinishLaunching();
        m_platform->step(1);
        glFinish();
        m_firstFrameMs = msSince(g_start);
        m_firstFrameCpuMs = cpuMs();
        m_screen = Director::getInstance()->getScreenFramebuffer();
        return m_replayer.init();
    }

    ~Bench() {
        BackgroundWork::useWorkerThread(false);
        m_platform.reset();
        std::filesystem::remove_all(m_work);
    }

    double firstFrameMs() const { return m_firstFrameMs; }
    double firstFrameCpuMs() const { return m_firstFrameCpuMs; }

    // One play-through from the home menu back to it. With `measure`, the three screens'
    // frames and the photo are measured on the way.
    bool playThrough(bool measure) {
        wait(0.5);
        memo("home");
        if (!tapItem(layer<MenuLayer>() ? layer<MenuLayer>()->getMainMenu() : nullptr,
                     MenuLayer::kTagPlay)) {
            return fail("home: no play button");
        }
        wait(1.5);
        memo("selection");
        if (!tapItem(layer<SelectLayer>() ? layer<SelectLayer>()->getModelMenu() : nullptr,
                     SelectLayer::kTagWhite)) {
            return fail("selection: no white man");
        }
        wait(1.5);
        GameScene* game = GameScene::shareGameScene();
        if (!game || !game->getUILayer()) {
            return fail("no grooming screen");
        }
        memo("grooming");
        if (measure) {
            frames("grooming");
        }
        for (int page = 0; page < 4; ++page) {
            tapItem(game->getUILayer()->getMenu(), GameUILayer::kTagNext);
            wait(page < 3 ? 0.4 : 1.5);
            memo(page < 3 ? "grooming, next page" : "dress-up");
        }
        DrssUpLayer* dress = layer<DrssUpLayer>();
        if (!dress) {
            return fail("no dress-up screen");
        }
        if (measure) {
            frames("dress-up");
        }
        tapItem(dress->getTypeMenu(), 1);
        wait(0.5);
        memo("chooser");
        ChooseLayer* chooser = find<ChooseLayer>(Director::getInstance()->getRunningScene());
        if (!chooser || chooser->getIcons().size() < 3) {
            return fail("no chooser");
        }
        tapNode(chooser->getIcons()[2].get());
        wait(1.5);
        memo("dress-up again");
        dress = layer<DrssUpLayer>();
        if (!dress) {
            return fail("the chooser did not return to dress-up");
        }
        tapItem(dress->getUILayer()->getMenu(), DrassUpUILayer::kTagNext);
        wait(1.5);
        memo("show");
        ShowLayer* show = layer<ShowLayer>();
        if (!show || !show->getUILayer()) {
            return fail("no show screen");
        }
        ShowUILayer* ui = show->getUILayer();
        tapItem(ui->getMainMenu(), ShowUILayer::kTagPen);
        wait(0.2);
        drag(Vec2(300, 600), Vec2(460, 640), 0.5);
        wait(0.2);
        memo("show, pen stroke");
        if (measure) {
            frames("show");
            photo(ui);
        } else {
            tapItem(ui->getMainMenu(), ShowUILayer::kTagPhoto);
        }
        wait(2.0);
        // The photo on disk and its completion run, as two real seconds on the show screen
        // would have it: virtual time runs far ahead of the worker here, and a photo still
        // being written while the next screen loads would add its picture to that screen's.
        BackgroundWork::waitUntilIdle();
        m_platform->step(1);
        memo("show, photo taken");
        tapItem(ui->getMainMenu(), ShowUILayer::kTagHome);
        wait(0.5);
        Dialog* question = find<Dialog>(Director::getInstance()->getRunningScene());
        if (!question) {
            return fail("no home question");
        }
        tapNode(question->getPositiveButton());
        wait(1.5);
        if (!layer<MenuLayer>()) {
            return fail("not home again");
        }
        memo("home again");
        // The photo may still be on its way to the disk (virtual time runs ahead here).
        BackgroundWork::waitUntilIdle();
        std::filesystem::remove_all(m_work / "album");
        return true;
    }

    // With it, memo() prints a line at each step of a play-through.
    void setMemoryLog(bool enabled) { m_memoryLog = enabled; }

    // Where the memory is after a step and its peak during the step: the resident set (heap and
    // other anonymous pages, mapped files), the C heap (in use, kept free, blocks mapped on
    // their own), every texture object and the plain copies among them, the cached textures
    // and the canvases of the running scene. The peak is reset after each line, so the next
    // line's peak is that of its own step. BENCH_MAPPINGS=1 adds the largest mappings,
    // BENCH_TEXTURES=1 the cached textures.
    void memo(const char* step) {
        if (!m_memoryLog) {
            return;
        }
        std::printf("%s", memoryLine(step).c_str());
        if (std::getenv("BENCH_MAPPINGS")) {
            printMappings(12);
        }
        if (std::getenv("BENCH_TEXTURES")) {
            std::printf("%s", engine::TextureCache::getInstance().getCachedTextureInfo().c_str());
        }
        std::fflush(stdout);
        m_lastStep = step;
        std::ofstream("/proc/self/clear_refs") << "5";
    }

    // Where the memory was in the frame with the largest resident set so far (frames are
    // watched while the memory log is on), and after which step that frame came.
    void printLargest() const {
        std::printf("largest resident set, in the frames after \"%s\":\n%s", m_largestStep.c_str(),
                    m_largestLine.c_str());
    }

    // Called after each frame of a wait while the memory log is on.
    void watchLargest() {
        const double now = statusMiB("VmRSS");
        if (now > m_largest) {
            m_largest = now;
            m_largestStep = m_lastStep;
            m_largestLine = memoryLine("  that frame");
        }
    }

    // One line of memo(), in MiB.
    std::string memoryLine(const char* step) {
        glFinish();
        const struct mallinfo2 heap = mallinfo2();
        const double mib = 1024.0 * 1024.0;
        const engine::TextureCache& cache = engine::TextureCache::getInstance();
        const size_t textureBytes = cache.getTotalBytes();
        int canvases = 0, made = 0;
        size_t canvasBytes = 0;
        forEach<engine::RenderTexture>(
            Director::getInstance()->getRunningScene(), [&](engine::RenderTexture* canvas) {
                ++canvases;
                if (canvas->hasCanvas()) {
                    ++made;
                    canvasBytes += size_t(canvas->getPixelsWide()) * canvas->getPixelsHigh() * 4;
                }
            });
        char line[512];
        std::snprintf(
            line, sizeof line,
            "%-20s peak %6.1f now %6.1f (anon %5.1f file %4.1f) | heap used %4.1f free %4.1f "
            "mapped %5.1f | textures %5.1f (copies %4.1f; %3zu cached %4.1f) | canvases %d of "
            "%d %4.1f MiB\n",
            step, statusMiB("VmHWM"), statusMiB("VmRSS"), statusMiB("RssAnon"),
            statusMiB("RssFile"), double(heap.uordblks) / mib, double(heap.fordblks) / mib,
            double(heap.hblkhd) / mib, double(engine::Texture2D::getLiveBytes()) / mib,
            double(engine::Texture2D::getLiveCopyBytes()) / mib, cache.getTextureCount(),
            double(textureBytes) / mib, made, canvases, double(canvasBytes) / mib);
        return line;
    }

private:
    template <typename T, typename F>
    static void forEach(Node* root, const F& visit) {
        if (!root) {
            return;
        }
        if (auto* found = dynamic_cast<T*>(root)) {
            visit(found);
        }
        for (Node* child : root->getChildren()) {
            forEach<T>(child, visit);
        }
    }

    static bool fail(const char* what) {
        std::fprintf(stderr, "bench_screens: %s\n", what);
        return false;
    }

    template <typename T>
    static T* find(Node* root) {
        if (!root) {
            return nullptr;
        }
        if (auto* found = dynamic_cast<T*>(root)) {
            return found;
        }
        for (Node* child : root->getChildren()) {
            if (T* found = find<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T>
    static T* layer() {
        return find<T>(Director::getInstance()->getRunningScene());
    }

    void wait(double seconds) {
        m_platform->setDrawEveryFrame(false);
        if (m_memoryLog) {
            // Frame by frame, to find the frame with the largest resident set.
            for (int frame = std::max(1, int(seconds * 60 + 0.5)); frame > 0; --frame) {
                m_platform->step(1);
                watchLargest();
            }
        } else {
            m_platform->advance(seconds);
        }
        m_platform->setDrawEveryFrame(true);
    }

    static Vec2 toFrame(Vec2 world) {
        engine::GLView* view = Director::getInstance()->getOpenGLView();
        const Vec2 origin = view->getVisibleOrigin();
        const float scale = view->getScaleX();
        return {(world.x - origin.x) * scale, kHeight - (world.y - origin.y) * scale};
    }

    void tapAt(Vec2 world) {
        const Vec2 f = toFrame(world);
        m_platform->touchBegan(0, f.x, f.y);
        m_platform->step(1);
        m_platform->touchEnded(0, f.x, f.y);
    }

    void tapNode(Node* node) {
        if (node) {
            const engine::Size size = node->getContentSize();
            tapAt(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        }
    }

    bool tapItem(engine::Menu* menu, int tag) {
        Node* item = menu ? menu->getChildByTag(tag) : nullptr;
        tapNode(item);
        return item != nullptr;
    }

    void drag(Vec2 from, Vec2 to, double seconds) {
        const int steps = int(seconds * 60);
        Vec2 f = toFrame(from);
        m_platform->touchBegan(0, f.x, f.y);
        for (int i = 1; i <= steps; ++i) {
            m_platform->step(1);
            f = toFrame(from + (to - from) * (float(i) / float(steps)));
            m_platform->touchMoved(0, f.x, f.y);
        }
        m_platform->touchEnded(0, f.x, f.y);
    }

    std::vector<CapturedBatch> capture(bool culling) {
        QuadRenderer& renderer = QuadRenderer::getInstance();
        std::vector<CapturedBatch> list;
        renderer.setCullingEnabled(culling);
        renderer.setCapture(&list);
        m_platform->step(1);
        renderer.setCapture(nullptr);
        renderer.setCullingEnabled(true);
        glFinish();
        return list;
    }

    void frames(const char* screen) {
        m_platform->step(10);
        std::vector<CapturedBatch> full = capture(false);
        std::vector<CapturedBatch> now = capture(true);
        const std::vector<CapturedBatch> nowOwn = now;
        if (std::getenv("BENCH_DUMP")) {
            for (const CapturedBatch& b : now) {
                std::printf(
                    "  fb %u tex %u %dx%d quads %zu blend %x %x program %s scissor %d %d "
                    "%d %d\n",
                    b.framebuffer, b.texture, b.textureWidth, b.textureHeight, b.indices.size() / 6,
                    b.blend.src, b.blend.dst, b.standardProgram ? "standard" : "own",
                    b.scissored ? b.scissor[0] : 0, b.scissored ? b.scissor[1] : 0,
                    b.scissored ? b.scissor[2] : 0, b.scissored ? b.scissor[3] : 0);
            }
        }
        m_replayer.useCopies(full);
        m_replayer.useCopies(now);
        std::vector<double> game, fullReplay, nowReplay, ownReplay, toFull, toNow;
        for (int i = 0; i < kSamples; ++i) {
            glFinish();
            Clock::time_point t = Clock::now();
            m_platform->step(1);
            glFinish();
            game.push_back(msSince(t));
            t = Clock::now();
            m_replayer.draw(full, m_screen);
            glFinish();
            fullReplay.push_back(msSince(t));
            t = Clock::now();
            m_replayer.draw(now, m_screen);
            glFinish();
            nowReplay.push_back(msSince(t));
            t = Clock::now();
            m_replayer.draw(nowOwn, m_screen);
            glFinish();
            ownReplay.push_back(msSince(t));
            toFull.push_back(game.back() / fullReplay.back());
            toNow.push_back(game.back() / nowReplay.back());
        }
        const ListSize fullSize = sizeOf(full, m_screen);
        const ListSize nowSize = sizeOf(now, m_screen);
        std::printf(
            "%-9s frame %7.2f ms | full list %7.2f ms (%2d calls, %3d quads, %4.1f Mpx) | now "
            "%7.2f ms (%2d calls, %3d quads, %4.1f Mpx, %4.1f without scissor boxes) | now with "
            "its own textures %7.2f ms | frame/full %.2fx  frame/now %.2fx\n",
            screen, median(game), median(fullReplay), fullSize.calls, fullSize.quads,
            fullSize.megapixels, median(nowReplay), nowSize.calls, nowSize.quads,
            nowSize.megapixels, nowSize.unscissored, median(ownReplay), median(toFull),
            median(toNow));
        std::fflush(stdout);
    }

    std::string photoFile() const {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(m_work / "album", error)) {
            // Not the writer's temporary (".photo-....jpg"), which is renamed once written.
            if (entry.path().extension() == ".jpg" &&
                entry.path().filename().string().front() != '.') {
                return entry.path().string();
            }
        }
        return {};
    }

    // One photo, taken once the lock is over, with the director drawing every step but the
    // photo's, which is stepped without the screen (as the phone does), or only steps that can
    // differ (as the window does: a step may then leave the screen as it was). The tap's frame
    // is the time from the touch's end to the end of the frame step after it, GL finished: the
    // touch handled and the step that draws and reads the photo. Then every step after it until
    // the file is on disk (the worst of them), and the time from the touch's end to the file.
    struct PhotoTimes {
        double tapFrame = 0.0;
        bool tapFrameDrewScreen = false;
        double worstAfter = 0.0;
        int framesAfter = 0;
        double onDisk = -1.0;
    };
    PhotoTimes takePhoto(Vec2 button, bool changedFramesOnly) {
        Director* director = Director::getInstance();
        director->setDrawsOnlyChangedFrames(changedFramesOnly);
        PhotoTimes times;
        m_platform->touchBegan(0, button.x, button.y);
        m_platform->step(1);
        glFinish();
        const Clock::time_point tap = Clock::now();
        // The file is looked for every 0.2 ms beside the frames (its name comes from the local
        // time, so it is found by its folder).
        std::atomic<bool> found{false};
        std::atomic<double> foundMs{-1.0};
        std::thread watcher([&] {
            while (msSince(tap) < 3000.0) {
                if (!photoFile().empty()) {
                    foundMs = msSince(tap);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            found = true;
        });
        m_platform->touchEnded(0, button.x, button.y);
        const bool idleStep = !changedFramesOnly && director->isScreenKeptNextStep();
        m_platform->setDrawEveryFrame(!idleStep);
        m_platform->step(1);
        m_platform->setDrawEveryFrame(true);
        glFinish();
        times.tapFrame = msSince(tap);
        times.tapFrameDrewScreen = director->didDrawLastFrame();
        // Frames go on as a host runs them until the file is there.
        while (!found) {
            const Clock::time_point t = Clock::now();
            m_platform->step(1);
            glFinish();
            times.worstAfter = std::max(times.worstAfter, msSince(t));
            ++times.framesAfter;
        }
        watcher.join();
        times.onDisk = foundMs;
        director->setDrawsOnlyChangedFrames(false);
        BackgroundWork::waitUntilIdle();
        std::filesystem::remove_all(m_work / "album");
        wait(ShowUILayer::PHOTO_LOCK_SECONDS + 0.1);
        return times;
    }

    // Several photos each way, against an ordinary frame of the screen (every step drawn) and
    // against the same photo's canvas drawn, then read back, encoded and written, alone, all in
    // this run.
    void photo(ShowUILayer* ui) {
        constexpr int kPhotos = 5;
        Node* item = ui->getMainMenu()->getChildByTag(ShowUILayer::kTagPhoto);
        const engine::Size size = item->getContentSize();
        const Vec2 button =
            toFrame(item->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        std::vector<double> ordinary;
        std::vector<PhotoTimes> window, phone;
        for (int n = 0; n < kPhotos; ++n) {
            for (int i = 0; i < 3; ++i) {
                glFinish();
                const Clock::time_point t = Clock::now();
                m_platform->step(1);
                glFinish();
                ordinary.push_back(msSince(t));
            }
            window.push_back(takePhoto(button, true));
            phone.push_back(takePhoto(button, false));
        }
        // The references: the photo's canvas drawn as the photo draws it, then read back,
        // encoded and written, nothing else.
        ShowLayer* show = dynamic_cast<ShowLayer*>(ui->getParent());
        const engine::Size canvasSize = ui->getContentSize();
        engine::RefPtr<engine::RenderTexture> canvas(
            engine::RenderTexture::create(int(canvasSize.width), int(canvasSize.height)));
        std::vector<double> drawAlone, alone;
        for (int i = 0; i < kPhotos && canvas && show; ++i) {
            glFinish();
            Clock::time_point t = Clock::now();
            ui->setVisible(false);
            show->scalePeople(true);
            canvas->beginWithClear(0, 0, 0, 0);
            show->visit();
            canvas->end();
            show->scalePeople(false);
            ui->setVisible(true);
            glFinish();
            drawAlone.push_back(msSince(t));
            t = Clock::now();
            engine::RefPtr<engine::Image> image = canvas->readImage();
            image->saveToFile((m_work / "alone.jpg").string(), true);
            alone.push_back(msSince(t));
        }
        const auto pick = [](const std::vector<PhotoTimes>& photos, auto field) {
            std::vector<double> values;
            for (const PhotoTimes& photo : photos) {
                values.push_back(double(photo.*field));
            }
            return median(values);
        };
        const double ordinaryMs = median(ordinary);
        const double aloneMs = std::max(median(alone), 0.001);
        const double drawAloneMs = median(drawAlone);
        for (const auto& [name, photos] : {std::pair{"window", &window}, {"phone", &phone}}) {
            const double tapMs = pick(*photos, &PhotoTimes::tapFrame);
            const double diskMs = pick(*photos, &PhotoTimes::onDisk);
            std::printf(
                "photo %-6s tap frame %6.2f ms (screen drawn in %.0f of %d) | over an ordinary "
                "frame %6.2f ms | worst frame after it %6.2f ms, %.0f frames until on disk | "
                "tap to disk %6.2f ms | disk/alone %.2fx  disk/(draw+alone) %.2fx\n",
                name, tapMs, pick(*photos, &PhotoTimes::tapFrameDrewScreen) * kPhotos, kPhotos,
                tapMs - ordinaryMs, pick(*photos, &PhotoTimes::worstAfter),
                pick(*photos, &PhotoTimes::framesAfter), diskMs, diskMs / aloneMs,
                diskMs / (drawAloneMs + aloneMs));
        }
        std::printf(
            "photo  an ordinary frame %6.2f ms | the photo's canvas drawn alone %6.2f ms | "
            "read-back+encode alone %6.2f ms  (medians of %d photos)\n",
            ordinaryMs, drawAloneMs, aloneMs, kPhotos);
        std::fflush(stdout);
    }

    std::filesystem::path m_work;
    std::unique_ptr<engine::HeadlessPlatform> m_platform;
    std::unique_ptr<GameApplication> m_app;
    Replayer m_replayer;
    GLuint m_screen = 0;
    double m_firstFrameMs = 0.0;
    double m_firstFrameCpuMs = 0.0;
    // The memory log: the last step noted, and the frame with the largest resident set.
    bool m_memoryLog = false;
    std::string m_lastStep = "start";
    double m_largest = 0.0;
    std::string m_largestStep, m_largestLine;
};

}  // namespace

int main(int argc, char** argv) {
    int playThroughs = 0;
    bool firstFrameOnly = false;
    bool memory = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--playthroughs") == 0 && i + 1 < argc) {
            playThroughs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--first-frame") == 0) {
            firstFrameOnly = true;
        } else if (std::strcmp(argv[i], "--memory") == 0) {
            memory = true;
        } else {
            std::fprintf(stderr,
                         "usage: bench_screens [--playthroughs N | --first-frame | --memory]\n");
            return 2;
        }
    }
    engine::AutoreleasePool pool;
    Bench bench;
    if (!bench.start()) {
        return 1;
    }
    if (memory) {
        bench.setMemoryLog(true);
        bench.memo("started");
        for (int i = 0; i < std::max(playThroughs, 1); ++i) {
            if (!bench.playThrough(false)) {
                return 1;
            }
        }
        bench.printLargest();
        return 0;
    }
    if (playThroughs <= 0) {
        std::printf("first frame %.1f ms after start (%.1f ms of CPU, every thread)\n",
                    bench.firstFrameMs(), bench.firstFrameCpuMs());
        return firstFrameOnly || bench.playThrough(true) ? 0 : 1;
    }
    for (int i = 1; i <= playThroughs; ++i) {
        if (!bench.playThrough(false)) {
            return 1;
        }
        if (i == 1 || i % 10 == 0 || i == playThroughs) {
            std::printf("play-through %3d: peak RSS %.1f MiB, now %.1f MiB\n", i, peakRssMiB(),
                        rssMiB());
            std::fflush(stdout);
        }
    }
    return 0;
}
