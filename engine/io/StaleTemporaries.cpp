/*
 * Deletes leftover temporary files whose names carry the process id of a writer that has ended.
 * removeStaleTemporaries lists one folder without descending into it, isStale matches each name
 * against the patterns, and isRunning asks the system about every process id found. When the
 * answer is uncertain the file stays.
 */
#include "engine/io/StaleTemporaries.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr std::string_view kPid = "{pid}";
constexpr std::string_view kCounter = "{n}";
// More digits than any process id; longer runs are not ours.
constexpr size_t kMaxDigits = 18;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A process that exists, ours included; one of another user answers EPERM.
bool isRunning(long long pid) {
    // Zero and negative ids address process groups in kill(), so they are never probed and count
    // as running.
    if (pid <= 0 || pid == static_cast<long long>(::getpid())) {
        return true;
    }
    // Signal 0 delivers nothing and only checks that the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// True when the name matches the pattern and every writer it names has ended.
bool isStale(std::string_view name, std::string_view pattern) {
    bool anyWriter = false;
    size_t at = 0;
    size_t p = 0;
    while (p < pattern.size()) {
        const bool pid = pattern.substr(p, kPid.size()) == kPid;
        const bool counter = !pid && pattern.substr(p, kCounter.size()) == kCounter;
        if (!pid && !counter) {
            if (at >= name.size() || name[at] != pattern[p]) {
                return false;
            }
            ++at;
            ++p;
            continue;
        }
        const size_t start = at;
        while (at < name.size() && isDigit(name[at])) {
            ++at;
        }
        // A placeholder needs at least one digit. The upper bound also keeps std::stoll from
        // throwing, since 18 digits fit in a long long.
        if (at == start || at - start > kMaxDigits) {
            return false;
        }
        if (pid) {
            if (isRunning(std::stoll(std::string(name.substr(start, at - start))))) {
                return false;
            }
            anyWriter = true;
        }
        p += pid ? kPid.size() : kCounter.size();
    }
    // The whole name must be used up, and a pattern without {pid} never matches because nothing
    // would show that its writer is gone.
    return at == name.size() && anyWriter;
}

}  // namespace

int removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& patterns) {
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return 0;
    }
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        bool stale = false;
        for (const std::string& pattern : patterns) {
            stale = stale || isStale(name, pattern);
        }
        std::error_code statError;
        // is_regular_file follows links, so links are ruled out first. A failed query answers
        // false, which leaves the file in place.
        if (!stale || entry.is_symlink(statError) || !entry.is_regular_file(statError)) {
            continue;
        }
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) {
            ENGINE_LOG_DEBUG("FileUtils", "removed the stale temporary \"%s\"",
                             entry.path().c_str());
            ++removed;
        }
    }
    return removed;
}

}  // namespace engine
