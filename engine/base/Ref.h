#pragma once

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

}  // namespace engine
