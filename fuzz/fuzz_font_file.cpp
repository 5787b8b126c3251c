// The font-file check that every font passes before it is opened.
#include "engine/io/FontFileCheck.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::fontDataFault(data, size);
    return 0;
}
