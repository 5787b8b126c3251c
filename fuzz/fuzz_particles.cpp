// Particle lists: the input is a particle file; the system it makes runs for a third of a
// second on screen, drawn, so that emission, update and drawing all see its numbers.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/ParticleSystem.h"
#include "fuzz/FuzzHeadless.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::HeadlessPlatform& platform = fuzz::headless();
    const engine::plist::ParseResult parsed = engine::plist::parse(
        reinterpret_cast<const char*>(data), size, engine::plist::RootKind::Dictionary);
    if (parsed.root.getType() != engine::Value::Type::Map) {
        return 0;
    }
    engine::RefPtr<engine::ParticleSystem> system(
        engine::ParticleSystem::createWithDictionary(parsed.root.asValueMap(), "fuzz.plist"));
    if (system) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        system->setPosition(32, 32);
        scene->addChild(system.get());
        platform.setDrawEveryFrame(true);
        platform.step(20);
        scene->removeChild(system.get(), true);
    }
    engine::AutoreleasePool::current().clear();
    return 0;
}
