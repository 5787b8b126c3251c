/*
 * Passes a task to the installed runner or, when none is set, to the director's queue; one mutex
 * guards the runner against a replacement from another thread.
 */
#include "Classes/crossplatformapi/EngineThreadHandoff.h"

#include <mutex>
#include <utility>

#include "engine/director/Director.h"

namespace {

std::mutex& runnerMutex() {
    static std::mutex mutex;
    return mutex;
}

EngineThreadHandoff::Runner& installedRunner() {
    static EngineThreadHandoff::Runner runner;
    return runner;
}

}  // namespace

void EngineThreadHandoff::post(Task task) {
    Runner runner;
    {
        std::lock_guard<std::mutex> lock(runnerMutex());
        runner = installedRunner();
    }
    // Works on the copy with the mutex released, so a runner may itself call post() or setRunner()
    // without deadlock.
    if (runner) {
        runner(std::move(task));
    } else {
        engine::Director::getInstance()->runOnEngineThread(std::move(task));
    }
}

void EngineThreadHandoff::setRunner(Runner runner) {
    std::lock_guard<std::mutex> lock(runnerMutex());
    installedRunner() = std::move(runner);
}
