// The process-wide message box: one short text near the top of the screen, in the overlay slot
// so that it survives screen changes, removed after its seconds; a new message replaces it.
// Main thread only.
#pragma once

#include <string>

#include "Util/CCSafeObject.h"
#include "Util/ISingleton.h"
#include "engine/Node.h"

class AlertPop : public ISingleton<AlertPop> {
public:
    // Builds the box on the next frame. Of several messages within one frame only the first
    // shows. An empty text, or fewer than 0.01 seconds, is logged and shows nothing.
    void show(const std::string& text, float seconds);
    // Removes the box on screen and forgets the message.
    void clear();
    // The box for the stored message: a backdrop grown around a label that wraps at 700, which
    // removes itself after the stored seconds.
    engine::Node* getDisplayNode();

private:
    // Retained, so that a box removed by anyone else is never reached freed.
    CCSafeObject<engine::Node> _box;
    float _seconds = 0.0f;
    std::string _text;
};
