#pragma once

// Helpers shared by the fuzz targets: each target is one file, `fuzz_<name>.cpp`, with a
// libFuzzer entry point; see README.md beside it.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"

namespace fuzz {

// The fuzzers feed damage on purpose: the one-line reports it earns would drown libFuzzer's own.
inline void quietLog() {
    engine::setStandardErrorLogging(false);
}

// A folder of this process's own under the system temporary folder, made once.
inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string path = std::string(base && *base ? base : "/tmp") + "/mossgrove-fuzz-" +
                           std::to_string(::getpid());
        ::mkdir(path.c_str(), 0700);
        return path;
    }();
    return folder;
}

// Writes the input to a file of that name in the scratch folder and returns its path.
inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz
