/*
 * Turns a command line into a finished run and an exit code. `hostMain` answers bad options, help
 * and version by itself, then installs the signal handlers and calls `runHost`. That sets up the
 * data folder, log, settings folder, random seed and audio before the caller's configurator, and
 * only then enters the headless or window mode. Each setup failure prints its reason and returns 1
 * before the application is made.
 */
#include "hosts/Host.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/HostAudio.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "hosts/DataFolder.h"
#include "hosts/HeadlessHost.h"
#include "hosts/PrintableText.h"
#include "hosts/QuitSignals.h"
#include "hosts/WindowHost.h"

namespace mossgrove {
namespace {

constexpr const char* kTag = "host";

// Every log line, as the standard-error sink shows it, appended to the --log file.
class LogFile {
public:
    // Replaces the content of an existing file. On failure no sink is added and the destructor has
    // nothing to undo.
    bool open(const std::string& path) {
        m_file = std::fopen(path.c_str(), "w");
        if (!m_file) {
            return false;
        }
        std::FILE* file = m_file;
        m_sink = engine::addLogSink(
            [file](engine::LogLevel level, std::string_view tag, std::string_view message) {
                std::fprintf(file, "%c/%.*s: %.*s\n", level == engine::LogLevel::Error ? 'E' : 'D',
                             static_cast<int>(tag.size()), tag.data(),
                             static_cast<int>(message.size()), message.data());
                // Flushed line by line, so the file is complete up to the last message even if the
                // process dies.
                std::fflush(file);
            });
        return true;
    }
    // The sink writes through the captured file pointer, so it must be removed before the file is
    // closed.
    ~LogFile() {
        if (m_file) {
            engine::removeLogSink(m_sink);
            std::fclose(m_file);
        }
    }

private:
    std::FILE* m_file = nullptr;
    int m_sink = 0;
};

}  // namespace

int runHost(const HostOptions& options, const ApplicationFactory& makeApplication,
            const ServicesConfigurator& configure) {
    const DataFolderSearch data = findDataFolder(options.resourceDirectory, runningExecutable());
    if (!data.error.empty()) {
        std::fprintf(stderr, "mossgrove: %s\n", data.error.c_str());
        return 1;
    }
    // Lives until `runHost` returns, so the message about the ending signal below still reaches
    // the file.
    LogFile logFile;
    if (!options.logPath.empty() && !logFile.open(options.logPath)) {
        std::fprintf(stderr, "mossgrove: cannot write the log file \"%s\"\n",
                     printable(options.logPath).c_str());
        return 1;
    }

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(data.folder);
    if (!options.dataDirectory.empty()) {
        engine::UserDefault::setStorageDirectory(options.dataDirectory);
    }
    // With no seed given the random source is left as it is. A headless script can still set its
    // own later.
    if (options.seed) {
        engine::Random::shared().setSeed(*options.seed);
    }
    // Headless runs stay silent so that they repeat exactly and need no sound device.
    const auto recorder = engine::installHostAudio(
        options.headless ? engine::AudioOutput::Silent : engine::AudioOutput::Device,
        options.audioLogPath);
    // A null recorder counts as a failure only when an audio log was asked for.
    if (!options.audioLogPath.empty() && !recorder) {
        std::fprintf(stderr, "mossgrove: cannot write the audio log \"%s\"\n",
                     printable(options.audioLogPath).c_str());
        engine::SoundEngine::setBackend(nullptr);
        return 1;
    }
    if (configure) {
        configure(options);
    }

    int code = options.headless ? runHeadless(options, makeApplication)
                                : runWindow(options, makeApplication);
    // Detaches the audio backend before `recorder` goes out of scope.
    engine::SoundEngine::setBackend(nullptr);
    // A signal overrides whatever code the mode returned: SIGINT, signal 2, gives 130.
    if (const int signal = pendingQuitSignal(); signal != 0) {
        ENGINE_LOG_DEBUG(kTag, "ended by signal %d", signal);
        code = exitCodeForSignal(signal);
    }
    return code;
}

int hostMain(int argc, char** argv, const ApplicationFactory& makeApplication,
             const ServicesConfigurator& configure) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedOptions parsed = parseHostOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "mossgrove: %s\n%s", parsed.error.c_str(), hostUsage().c_str());
        return 2;
    }
    // Tested after the error, so a bad option wins over help, and help wins over version.
    if (parsed.options.showHelp) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("%s\n", hostVersion().c_str());
        return 0;
    }
    // Installed before any setup, so an early Ctrl+C is remembered and seen at the next poll.
    installQuitSignalHandlers();
    return runHost(parsed.options, makeApplication, configure);
}

}  // namespace mossgrove
