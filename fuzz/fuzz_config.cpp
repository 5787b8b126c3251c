// The configuration and its sound table: the input is the configuration file; every sound name
// it holds, and every one the game asks for, is looked up in the table it gives.
#include "Classes/Base/AudioEngine.h"
#include "Classes/Depends/AppConfiger-x/AppConfiger.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string path = fuzz::writeScratch("config.plist", data, size);
    cpp_cgame::AppConfiger configer;
    if (!configer.getAppConfigFromPath(path)) {
        return 0;
    }
    const engine::ValueMap* table = configer.getSoundInfo();
    if (!table || table->empty()) {
        return 0;
    }
    cpp_cgame::AudioEngine audio;
    audio.setSoundInfo(*table);
    for (const auto& [name, entry] : *table) {
        audio.fileForSoundName(name);
    }
    for (const char* name : {"MenuBGMMusic", "BGMMusic", "ButtonMusic", "UseRazorBreadMusic", ""}) {
        audio.fileForSoundName(name);
    }
    return 0;
}
