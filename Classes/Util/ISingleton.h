// The one lazily created instance of a manager or catalogue.
#pragma once

template <class T>
class ISingleton {
public:
    // Constructed on the first call from any thread (concurrent first callers wait for it),
    // destroyed at exit in reverse order of construction. A throwing constructor leaves it
    // unconstructed and the next call tries again.
    static T& instance() {
        static T single;
        return single;
    }
};
