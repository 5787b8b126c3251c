#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Error, Debug };

// Every log line goes to each registered sink; with no sink installed beyond the default,
// lines go to standard error as "E/tag: message" or "D/tag: message".
using LogSink = std::function<void(LogLevel level, std::string_view tag, std::string_view message)>;

void logMessage(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Returns an id for removeLogSink. Sinks may be added and removed from any thread.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Turns the standard-error sink off (tests that capture lines keep their output quiet).
void setStandardErrorLogging(bool enabled);

// Collects the lines logged while it lives; for tests.
class ScopedLogCapture {
public:
    struct Line {
        LogLevel level;
        std::string tag;
        std::string message;
    };
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    std::vector<Line> lines() const;
    // Number of lines whose message contains the text.
    int count(std::string_view text) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    void clear();

private:
    int m_sinkId;
    struct Shared;
    Shared* m_shared;
};

}  // namespace engine

#define ENGINE_LOG_ERROR(tag, ...) ::engine::logMessage(::engine::LogLevel::Error, tag, __VA_ARGS__)
#define ENGINE_LOG_DEBUG(tag, ...) ::engine::logMessage(::engine::LogLevel::Debug, tag, __VA_ARGS__)
