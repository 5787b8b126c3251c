#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Owning smart pointer for Ref-derived objects: retains what it holds, releases it when it
// lets go. Constructing from a raw pointer retains it (the caller keeps its own reference);
// adoptRef() takes over a reference the caller already holds, and makeRef() makes an object
// that the RefPtr alone owns.
template <typename T>
class RefPtr {
public:
    // Takes over the caller's reference to `object` (a fresh `new`, or a function's result
    // that the caller must release) without retaining it again.
    static RefPtr adopt(T* object) {
        RefPtr adopted;
        adopted.m_object = object;
        return adopted;
    }

    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : m_object(object) {
        if (m_object) {
            m_object->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        if (T* object = std::exchange(m_object, nullptr)) {
            object->release();
        }
    }
    void swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
};

// RefPtr<T>::adopt with the type deduced.
template <typename T>
RefPtr<T> adoptRef(T* object) {
    return RefPtr<T>::adopt(object);
}

// `new T(args...)`, owned by the returned RefPtr alone (no release() to pair by hand).
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace engine
