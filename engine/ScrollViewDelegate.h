// What a scroll view tells the object that follows it.
#pragma once

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed: by a drag, by code or by an animation step.
    virtual void scrolled(ScrollView* view) { (void)view; }
};

}  // namespace engine
