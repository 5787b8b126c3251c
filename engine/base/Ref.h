#pragma once

#include <functional>
#include <utility>

namespace engine {

// Intrusive reference count shared by nodes and engine objects.
// An object starts with a count of one that belongs to whoever made it; `create(...)` functions
// hand that count to the current autorelease pool, so the object dies at the end of the frame
// unless a parent or a RefPtr retained it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Gives one reference to the current autorelease pool, which releases it when drained.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

// Hands a freshly made object to the autorelease pool and returns it, typed: the last step of
// a class's create().
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// The body of a class's create(): runs `init` (a member function, with its arguments) on the
// fresh object; if it fails the object is released and nullptr returned, otherwise the object
// is autoreleased and returned.
//     return createdOrNull(new GameLayer(), &GameLayer::initWithPeople, people);
template <typename T, typename Init, typename... Args>
T* createdOrNull(T* object, Init init, Args&&... args) {
    if (!std::invoke(init, object, std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    return autoreleased(object);
}

// The same for the classes whose create() gives an object even when its initialisation fails
// (an empty sprite for a missing picture, which logged why): the result of `init` is not used.
template <typename T, typename Init, typename... Args>
T* createdEvenIfEmpty(T* object, Init init, Args&&... args) {
    std::invoke(init, object, std::forward<Args>(args)...);
    return autoreleased(object);
}

}  // namespace engine
