// The first screen of the app: a plain node holding the loading layer.
#pragma once

#include "engine/Node.h"

class LoadingLayer;

class LoadingScene : public engine::Node {
public:
    // Null when the initialisation fails.
    static LoadingScene* create();
    bool init() override;

    // The scene's child.
    LoadingLayer* getLayer() const { return _layer; }

protected:
    LoadingScene() = default;

private:
    LoadingLayer* _layer = nullptr;
};
