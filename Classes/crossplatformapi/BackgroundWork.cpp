#include "Classes/crossplatformapi/BackgroundWork.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Never destroyed: a photo may still be in hand while the process winds down, and the worker
// must not outlive the objects it locks. Hosts turn the worker off before they return.
struct Worker {
    std::mutex mutex;
    std::condition_variable wake;  // a task came, or stop
    std::condition_variable idle;  // the queue ran dry
    std::deque<BackgroundWork::Task> tasks;
    std::thread thread;
    bool running = false;
    bool stop = false;
    bool busy = false;

    void loop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !tasks.empty(); });
            if (tasks.empty()) {
                break;  // stop, with every task done
            }
            BackgroundWork::Task task = std::move(tasks.front());
            tasks.pop_front();
            busy = true;
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            busy = false;
            if (tasks.empty()) {
                idle.notify_all();
            }
        }
        idle.notify_all();
    }
};

Worker& worker() {
    static Worker* instance = new Worker();
    return *instance;
}

// One caller at a time turns the worker on or off.
std::mutex& switchMutex() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

}  // namespace

void BackgroundWork::post(Task task) {
    if (!task) {
        return;
    }
    Worker& w = worker();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.running && !w.stop) {
            w.tasks.push_back(std::move(task));
            w.wake.notify_one();
            return;
        }
    }
    task();
}

void BackgroundWork::useWorkerThread(bool enabled) {
    std::lock_guard<std::mutex> guard(switchMutex());
    Worker& w = worker();
    if (enabled) {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (!w.running) {
            w.running = true;
            w.stop = false;
            w.thread = std::thread([&w] { w.loop(); });
        }
        return;
    }
    std::thread finishing;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (!w.running) {
            return;
        }
        w.stop = true;
        w.wake.notify_one();
        finishing = std::move(w.thread);
    }
    finishing.join();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.running = false;
    w.stop = false;
}

bool BackgroundWork::isUsingWorkerThread() {
    Worker& w = worker();
    std::lock_guard<std::mutex> lock(w.mutex);
    return w.running;
}

void BackgroundWork::waitUntilIdle() {
    Worker& w = worker();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.idle.wait(lock, [&w] { return !w.running || (w.tasks.empty() && !w.busy); });
}
