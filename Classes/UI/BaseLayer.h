// The base of every screen layer: the device's back key (a second press within 1500 ms quits the
// app, a first one shows a toast) and the toast itself, a label on a backdrop that rises from
// below the bottom edge and sinks back.
#pragma once

#include <cstdint>
#include <string>

#include "Util/CCSafeObject.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"

class BaseLayer : public engine::Layer {
public:
    // Presses closer together than this quit the app.
    static constexpr std::uint64_t kDoublePressMs = 1500;

    void onEnter() override;
    void onExit() override;

    // Shows `text` for `seconds` just above the bottom edge of `parent`. The label and its
    // backdrop are made on the first call; later calls keep them, text included, and only
    // restart the animation from where the nodes stand.
    void makeToastText(engine::Node* parent, const std::string& text, float seconds);
    void removeToast();

protected:
    BaseLayer() = default;

    void onBackKey(engine::EventKeyboard::KeyCode keyCode);

    // Exists only while the layer is on stage with the back key enabled.
    CCSafeObject<engine::EventListenerKeyboard> _keyboardListener;
    // Subclasses that handle the back key set it in their constructor.
    bool _backKeyEnabled = false;
    // Retained, so that a toast on a parent that has gone never reaches freed nodes.
    CCSafeObject<engine::Label> _toastLabel;
    CCSafeObject<engine::LayerColor> _toastBackground;
    // Wall-clock milliseconds of the last press that toasted; 0, so the first press toasts.
    std::uint64_t _lastBackKeyTime = 0;

private:
    void createToast(engine::Node* parent, const std::string& text);
};
