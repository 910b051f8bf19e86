// A layer filled with one colour: the node's tint holds the colour, its opacity the alpha.
#pragma once

#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Transparent black over the whole window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);

    // The fill as four bytes: the tint with the opacity as alpha.
    Color4B getFillColor() const { return Color4B(getColor(), getOpacity()); }

protected:
    LayerColor() = default;
};

}  // namespace engine
