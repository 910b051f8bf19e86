// Counts the posts of one notification while it lives.
#pragma once

#include <string>
#include <utility>

#include "engine/NotificationCenter.h"

// Observes one notification from construction to destruction and adds one to `posts` at each call.
// Copying is deleted because the registered callback holds `this`.
class PostCounter {
public:
    explicit PostCounter(std::string name) : name_(std::move(name)) {
        engine::NotificationCenter::getInstance()->addObserver(this, name_,
                                                               [this](engine::Ref*) { ++posts; });
    }
    ~PostCounter() { engine::NotificationCenter::getInstance()->removeObserver(this, name_); }
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;

    int posts = 0;

private:
    // Kept because removing the observer takes the same name as adding it.
    std::string name_;
};
