// The play-script parser: any text, commands and numbers of any shape.
#include <string>

#include "fuzz/FuzzInput.h"
#include "hosts/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    mossgrove::parsePlayScript(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
