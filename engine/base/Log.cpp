/*
 * Formats log lines and hands them to standard error and to registered sinks. The sinks sit in one
 * process-wide registry whose mutex is held both while a line is delivered and while sinks are
 * added or removed. ScopedLogCapture is built on that: it registers a sink that appends to its own
 * locked list, and unregisters it before the list goes away.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    // Ordered by id, and ids only grow, so sinks are called in the order they were added.
    std::map<int, LogSink> sinks;
    int nextId = 1;
};

Registry& registry() {
    // Never destroyed: lines may be logged from static destructors.
    static Registry* instance = new Registry();
    return *instance;
}

std::atomic<bool> g_standardError{true};

}  // namespace

void logMessage(LogLevel level, const char* tag, const char* format, ...) {
    char stackBuffer[1024];
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so a second pass over the arguments needs its own copy.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    std::string message;
    if (length < 0) {
        // Formatting failed, so the raw format string is logged rather than losing the line.
        message = format;
    } else if (static_cast<size_t>(length) < sizeof stackBuffer) {
        // A length of 1023 still fits beside the terminator; 1024 takes the second pass below.
        message.assign(stackBuffer, static_cast<size_t>(length));
    } else {
        message.resize(static_cast<size_t>(length));
        // The extra one is for the terminator, which lands on the string's own closing null.
        std::vsnprintf(message.data(), message.size() + 1, format, copy);
    }
    va_end(copy);
    // Messages ending in a newline (some fixed texts do) are stored without it.
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    const char* safeTag = tag ? tag : "";

    if (g_standardError.load()) {
        std::fprintf(stderr, "%c/%s: %s\n", level == LogLevel::Error ? 'E' : 'D', safeTag,
                     message.c_str());
    }
    Registry& r = registry();
    // Held while the sinks run, so a sink must not log, add or remove sinks itself: the mutex is
    // not recursive. In return, no sink is still running once removeLogSink() has returned.
    std::lock_guard<std::mutex> lock(r.mutex);
    for (auto& [id, sink] : r.sinks) {
        sink(level, safeTag, message);
    }
}

int addLogSink(LogSink sink) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const int id = r.nextId++;
    r.sinks.emplace(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.sinks.erase(id);
}

void setStandardErrorLogging(bool enabled) {
    g_standardError.store(enabled);
}

struct ScopedLogCapture::Shared {
    std::mutex mutex;
    std::vector<Line> lines;
};

ScopedLogCapture::ScopedLogCapture() : m_shared(new Shared()) {
    Shared* shared = m_shared;
    // Runs with the registry lock held and then takes the list's lock. The readers below take only
    // the list's lock, so the two are never taken in opposite order. The views are copied into
    // strings because they point into the logging call's data.
    m_sinkId = addLogSink([shared](LogLevel level, std::string_view tag, std::string_view message) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->lines.push_back({level, std::string(tag), std::string(message)});
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    // Must come before the delete: afterwards no thread can be inside the sink using m_shared.
    removeLogSink(m_sinkId);
    delete m_shared;
}

std::vector<ScopedLogCapture::Line> ScopedLogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->lines;
}

int ScopedLogCapture::count(std::string_view text) const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    int n = 0;
    for (const Line& line : m_shared->lines) {
        if (line.message.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void ScopedLogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->lines.clear();
}

}  // namespace engine
