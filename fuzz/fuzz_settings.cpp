// The settings loader: the input is the settings file, and every getter reads every key it
// holds (and the game's own keys).
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::UserDefault::setStorageDirectory(fuzz::scratchFolder());
    fuzz::writeScratch("UserDefault.plist", data, size);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The keys the file holds, as far as it reads as a dictionary, and the game's own.
    engine::plist::ParseResult parsed = engine::plist::parse(
        reinterpret_cast<const char*>(data), size, engine::plist::RootKind::Dictionary);
    engine::ValueMap keys;
    if (parsed.root.getType() == engine::Value::Type::Map) {
        keys = parsed.root.asValueMap();
    }
    for (const char* key : {"BackgroundState", "EffectState", "IsFistLoading", "LOCAL_PAREMETER"}) {
        keys[key];
    }
    for (const auto& [key, value] : keys) {
        settings->getBoolForKey(key, true);
        settings->getIntegerForKey(key, 7);
        settings->getFloatForKey(key, 0.5f);
        settings->getDoubleForKey(key, 0.25);
        settings->getStringForKey(key, "x");
    }
    engine::UserDefault::destroyInstance();
    return 0;
}
