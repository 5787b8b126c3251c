/*
 * Counts references inside the object itself, which deletes itself when release() drops the last
 * one, at once or when the autorelease pool drains.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(m_referenceCount > 0, "retain of an object that was already freed");
    ++m_referenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(m_referenceCount > 0, "release of an object that was already freed");
    if (m_referenceCount == 0) {
        return;
    }
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    // No retain here: the pool's later release() uses up the caller's own reference.
    AutoreleasePool::current().addObject(this);
    return this;
}

}  // namespace engine
