#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Pictures decoded ahead of their first use on one worker thread, while the engine thread does
// something else (a host making its GL context). Only the decoding leaves the engine thread:
// TextureCache::addImage takes a picture's pixels from here and uploads them itself.
//
// Nothing here logs. A file that cannot be read or decoded is simply not offered, and the
// texture cache then loads it as if it had never been preloaded: that load logs the one line
// naming the file and its fault, at the same place in the log as it would without a preload.
class PicturePreloader {
public:
    // What Texture2D::initWithFile would upload from the file.
    struct Picture {
        std::vector<uint8_t> pixels;  // RGBA8, premultiplied, top row first
        int width = 0;
        int height = 0;
        Rect visibleRect;  // engine/render/VisibleRect.h
    };

    // The one the texture cache takes from.
    static PicturePreloader& getInstance();

    // `beforeDecode`, when given, runs on the worker before each file is read (tests hold the
    // worker there).
    explicit PicturePreloader(std::function<void(const std::string&)> beforeDecode = nullptr);
    // Waits for the worker; what nobody took is dropped.
    ~PicturePreloader();
    PicturePreloader(const PicturePreloader&) = delete;
    PicturePreloader& operator=(const PicturePreloader&) = delete;

    // Queues the files (full paths) for decoding in this order; a path that is queued, being
    // decoded or decoded and not taken yet is not queued again. Starts the worker if it is not
    // running. When no thread can be started, nothing is preloaded.
    void start(const std::vector<std::string>& fullPaths);
    // The picture decoded from this full path, once: waits for it while it is being decoded.
    // nullopt when the path was never queued, was taken already, could not be read or decoded,
    // or was still waiting its turn (it is then taken off the queue: the caller decoding it at
    // once is sooner than waiting behind the others).
    std::optional<Picture> take(const std::string& fullPath);
    // Waits until every queued file has been decoded (or found bad).
    void waitUntilIdle();
    // Waits for the file being decoded, empties the queue and drops every picture not taken.
    void discard();
    // Paths queued, being decoded or decoded and not taken yet.
    size_t pendingCount() const;
    // Callers of take() waiting for a picture being decoded.
    size_t waitingCount() const;

private:
    enum class State { Queued, Decoding, Done, Failed };
    struct Entry {
        State state = State::Queued;
        Picture picture;
    };

    void run();
    void joinWorker();

    std::function<void(const std::string&)> m_beforeDecode;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Entry> m_entries;
    std::deque<std::string> m_queue;
    size_t m_waiting = 0;
    bool m_workerRunning = false;
    std::thread m_worker;
};

}  // namespace engine
