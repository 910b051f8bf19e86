// Named notifications between screens: observers register a callback under their own address
// and a name; a post calls the observers of that name at once, in the order they registered.
// An observer removed during a post is not called afterwards; one added during a post hears
// the next post.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref*)>;

    // Never destroyed, like the director.
    static NotificationCenter* getInstance();

    // A second registration of the same target and name is ignored.
    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    // Returns how many registrations were removed.
    int removeAllObservers(const void* target);
    // Main thread only. `object` goes to every callback.
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool hasObserver(const void* target, const std::string& name) const;

private:
    struct Observer;

    NotificationCenter() = default;
    void sweep();

    std::vector<std::shared_ptr<Observer>> _observers;
    int _postDepth = 0;
};

}  // namespace engine
