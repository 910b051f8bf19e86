// The records of the particle-effect catalogue: one particle layer, and the layer lists of a
// halo and of a trail. A list holds at most three layers; the renderer matches layer i to its
// particle system i.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

struct ParticleItem {
    // How a layer's start colour is chosen.
    enum ColorMode : std::int32_t {
        OwnColors = 0,     // the description file's colours stay
        Tinted = 1,        // `tint`
        RandomPalette = 2  // a random palette colour, drawn anew on every update
    };

    // Goods id of the effect the layer belongs to.
    std::string id;
    // Particle description file; a layer without one is skipped when drawn.
    std::string plist;
    std::string texture;
    // Side of the square area (0, 0, textureSize, textureSize) of the texture the particles
    // show; the layer is scaled to ball radius / textureSize * scale.
    float textureSize = 0.0f;
    float scale = 0.0f;
    // Trails only: the pull opposite to the ball's movement is its step length times this.
    float speedFactor = 0.0f;
    std::int32_t colorMode = OwnColors;
    engine::Color4F tint;
    // Not read anywhere; kept with the record.
    engine::Color4F secondColor;
};

struct ParticleHaloItem {
    // Drawn behind the ball.
    std::vector<ParticleItem> backLayers;
    // Drawn in front of the ball, above its skin and name.
    std::vector<ParticleItem> frontLayers;
};

struct ParticleTrailItem {
    std::vector<ParticleItem> layers;
};
