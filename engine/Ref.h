// Reference counting of engine objects: created with one reference, freed when the last is
// released; a reference can also be handed to the release pool, which drops it at the end of
// the frame.
#pragma once

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Drops one reference later, when the release pool drains (the end of the frame).
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// The end of the engine's create-and-initialise pattern: an object allocated without throwing
// and initialised hands its first reference to the release pool; one whose initialisation
// failed is freed and null is returned.
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (object && initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Stores `object` in `slot`, holding a reference to it and dropping the one to the object held
// before; retains first, so storing the object already held keeps it alive.
template <class T>
void assignRetained(T*& slot, T* object) {
    if (object) {
        object->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = object;
}

}  // namespace engine
