#include "Classes/crossplatformapi/desktop/DesktopServices.h"

#include <sys/wait.h>
#include <unistd.h>

#include "Classes/crossplatformapi/ParentalGateLayer.h"
#include "Classes/crossplatformapi/desktop/AlertToast.h"
#include "Classes/crossplatformapi/desktop/PicturesFolder.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kTag = "from jni";
// Above anything a screen adds; the gate (ParentalGateLayer::Z_ORDER) above a toast.
constexpr int kToastZOrder = 1 << 20;
static_assert(kToastZOrder < ParentalGateLayer::Z_ORDER);

// xdg-open in a grandchild, so that nothing is left to reap: the child exits at once and the
// grandchild belongs to init. No shell is involved; the path is one argument.
bool launchOpener(const std::string& path) {
    const char* argv[] = {"xdg-open", path.c_str(), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        if (fork() == 0) {
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

DesktopServices* DesktopServices::getInstance() {
    static DesktopServices* instance = new DesktopServices();
    return instance;
}

std::string DesktopServices::getAlbumRoot() const {
    if (!m_albumRoot.empty()) {
        return m_albumRoot;
    }
    return PicturesFolder::find();
}

void DesktopServices::showAlert(const std::string& text) {
    ENGINE_LOG_DEBUG("alert", "%s", text.c_str());
    if (m_alertListener) {
        m_alertListener(text);
    }
    // A host without a GL context (unit tests of the services) sets toasts off.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (m_toastsEnabled && scene) {
        if (AlertToast* toast = AlertToast::create(text)) {
            scene->addChild(toast, kToastZOrder);
        }
    }
}

bool DesktopServices::openPageBehindGate(const std::string& pageName) {
    if (isGateOpen()) {
        return false;
    }
    if (!engine::Director::getInstance()->getRunningScene()) {
        ENGINE_LOG_ERROR(kTag, "no running scene for the parental gate of %s", pageName.c_str());
        return false;
    }
    return ParentalGateLayer::openOverRunningScene([this, pageName] { openShippedPage(pageName); });
}

bool DesktopServices::isGateOpen() const {
    return ParentalGateLayer::getOpenGate() != nullptr;
}

ParentalGateLayer* DesktopServices::getOpenGate() const {
    return ParentalGateLayer::getOpenGate();
}

bool DesktopServices::openShippedPage(const std::string& pageName) {
    // Only names inside the game's resources: FileUtils would take an absolute path as it
    // stands (it already refuses "..").
    if (pageName.empty() || pageName.front() == '/') {
        ENGINE_LOG_ERROR(kTag, "refusing to open %s: not a page of the game", pageName.c_str());
        return false;
    }
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(pageName);
    if (path.empty()) {
        ENGINE_LOG_ERROR(kTag, "the page %s is not shipped with the game", pageName.c_str());
        return false;
    }
    if (m_headless) {
        ENGINE_LOG_DEBUG("page", "would open %s", path.c_str());
        return true;
    }
    ENGINE_LOG_DEBUG("page", "opening %s", path.c_str());
    if (m_pageOpener) {
        return m_pageOpener(path);
    }
    if (!launchOpener(path)) {
        ENGINE_LOG_ERROR(kTag, "cannot start xdg-open for %s", path.c_str());
        return false;
    }
    return true;
}

void DesktopServices::photoSaved(const std::string& path) {
    // The album is told about failed saves too; only a photo that exists is passed on.
    if (m_photoListener && engine::FileUtils::getInstance().isFileExist(path)) {
        m_photoListener(path);
    }
}
