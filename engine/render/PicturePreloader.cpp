#include "engine/render/PicturePreloader.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VisibleRect.h"

namespace engine {

namespace {

// The whole file, or false; no log line (the texture cache's own load names any fault).
bool readQuietly(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    uint8_t buffer[1 << 16];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// What Texture2D::initWithFile makes of the file before it uploads: decoded by the same coder,
// premultiplied by the same rounding, its visible part found the same way.
bool decodePicture(const std::string& path, PicturePreloader::Picture& picture) {
    std::vector<uint8_t> bytes;
    if (!readQuietly(path, bytes)) {
        return false;
    }
    imagecodec::Decoded decoded;
    if (!Image::decodeBytes(bytes.data(), bytes.size(), decoded).empty()) {
        return false;
    }
    Texture2D::premultiply(decoded.rgba);
    picture.visibleRect = visibleRectOf(decoded.rgba.data(), decoded.width, decoded.height);
    picture.pixels = std::move(decoded.rgba);
    picture.width = decoded.width;
    picture.height = decoded.height;
    return true;
}

}  // namespace

PicturePreloader& PicturePreloader::getInstance() {
    static PicturePreloader instance;
    return instance;
}

PicturePreloader::PicturePreloader(std::function<void(const std::string&)> beforeDecode)
    : m_beforeDecode(std::move(beforeDecode)) {}

PicturePreloader::~PicturePreloader() {
    discard();
}

void PicturePreloader::start(const std::vector<std::string>& fullPaths) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (const std::string& path : fullPaths) {
        if (m_entries.emplace(path, Entry{}).second) {
            m_queue.push_back(path);
        }
    }
    if (m_workerRunning || m_queue.empty()) {
        return;
    }
    // A worker that ran out of work earlier has ended, or is about to.
    lock.unlock();
    joinWorker();
    lock.lock();
    m_workerRunning = true;
    try {
        m_worker = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No threads here (a browser build without them): everything loads on first use.
        m_workerRunning = false;
        for (const std::string& path : m_queue) {
            m_entries.erase(path);
        }
        m_queue.clear();
    }
}

void PicturePreloader::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_queue.empty()) {
        const std::string path = m_queue.front();
        m_queue.pop_front();
        Entry& entry = m_entries[path];
        entry.state = State::Decoding;
        lock.unlock();
        if (m_beforeDecode) {
            m_beforeDecode(path);
        }
        Picture picture;
        const bool ok = decodePicture(path, picture);
        lock.lock();
        // Entries are erased only by take (not while Decoding) and by discard (which first
        // waits for this one), so the reference still holds.
        entry.state = ok ? State::Done : State::Failed;
        entry.picture = std::move(picture);
        m_changed.notify_all();
    }
    m_workerRunning = false;
    m_changed.notify_all();
}

std::optional<PicturePreloader::Picture> PicturePreloader::take(const std::string& fullPath) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto it = m_entries.find(fullPath);
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    if (it->second.state == State::Queued) {
        for (auto queued = m_queue.begin(); queued != m_queue.end(); ++queued) {
            if (*queued == fullPath) {
                m_queue.erase(queued);
                break;
            }
        }
        m_entries.erase(it);
        return std::nullopt;
    }
    ++m_waiting;
    m_changed.wait(lock, [&] { return it->second.state != State::Decoding; });
    --m_waiting;
    std::optional<Picture> picture;
    if (it->second.state == State::Done) {
        picture = std::move(it->second.picture);
    }
    m_entries.erase(it);
    return picture;
}

void PicturePreloader::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_workerRunning; });
}

void PicturePreloader::discard() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
    }
    joinWorker();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

size_t PicturePreloader::pendingCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

size_t PicturePreloader::waitingCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting;
}

void PicturePreloader::joinWorker() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

}  // namespace engine
