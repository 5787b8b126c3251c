// Sprite atlases: the input is an atlas file; its texture is looked up among the game's pictures,
// so the frames of the seeds are checked against a real texture.
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"
#include "fuzz/FuzzHeadless.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    fuzz::headless();
    const std::string path = fuzz::writeScratch("atlas.plist", data, size);
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (cache.addSpriteFramesWithFile(path)) {
        cache.removeSpriteFramesFromFile(path);
    }
    engine::AutoreleasePool::current().clear();
    return 0;
}
