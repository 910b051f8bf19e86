/*
 * Creates colour layers: the create overloads allocate without throwing and pass finishCreate the
 * layer with its init result, which is false for a null layer, and both init paths end in
 * initWithColor.
 */
#include "engine/LayerColor.h"

#include <new>

#include "engine/Director.h"

namespace engine {

LayerColor* LayerColor::create() {
    auto* layer = new (std::nothrow) LayerColor();
    return finishCreate(layer, layer && layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size window = Director::getInstance()->getWinSize();
    return create(color, window.width, window.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    return finishCreate(layer, layer && layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    const Size window = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), window.width, window.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // Colour and alpha go to separate node properties: Color4B(255, 0, 0, 128) becomes a red tint
    // with opacity 128.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

}  // namespace engine
