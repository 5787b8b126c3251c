#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds references given up by autorelease() until the pool is drained. The director drains
// the current pool once at the end of every frame. Pools nest: constructing one makes it the
// current pool until it is destroyed (which drains it), so a test or a loading step can scope
// its temporaries.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // The innermost live pool; a process-wide pool exists when no other does.
    static AutoreleasePool& current();

    void addObject(Ref* object);
    // Releases every object added so far. Objects autoreleased while draining wait for the
    // next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace engine
