// The sound-file check that every sound passes before it is played.
#include "engine/audio/SoundFileCheck.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::soundDataFault(data, size);
    return 0;
}
