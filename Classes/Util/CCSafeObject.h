// Holds one reference-counted engine object and keeps it alive while held.
#pragma once

#include <utility>

template <class T>
class CCSafeObject {
public:
    CCSafeObject() = default;
    // A copy holds its own reference, so two holders never release one reference twice.
    CCSafeObject(const CCSafeObject& other) { *this = other.object; }
    CCSafeObject(CCSafeObject&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    ~CCSafeObject() {
        if (object) {
            object->release();
        }
    }

    CCSafeObject& operator=(const CCSafeObject& other) { return *this = other.object; }
    CCSafeObject& operator=(CCSafeObject&& other) noexcept {
        if (this != &other) {
            CCSafeObject taken(std::move(other));
            std::swap(object, taken.object);
        }
        return *this;
    }

    // Retains first, so assigning the object already held keeps it alive.
    CCSafeObject& operator=(T* p) {
        if (p) {
            p->retain();
        }
        if (object) {
            object->release();
        }
        object = p;
        return *this;
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};
