// The command-line parser: the input is the arguments after the program name, one per line.
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "hosts/HostOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(static_cast<char>(data[i]));
        }
    }
    mossgrove::parseHostOptions(arguments);
    return 0;
}
