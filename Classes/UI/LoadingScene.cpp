/*
 * Builds the first screen by making a loading layer and adding it as the node's child; if either
 * initialisation fails, create returns null.
 */
#include "UI/LoadingScene.h"

#include <new>

#include "UI/LoadingLayer.h"

LoadingScene* LoadingScene::create() {
    auto* screen = new (std::nothrow) LoadingScene();
    return engine::finishCreate(screen, screen && screen->init());
}

bool LoadingScene::init() {
    if (!engine::Node::init()) {
        return false;
    }
    _layer = LoadingLayer::create();
    if (!_layer) {
        return false;
    }
    addChild(_layer);
    return true;
}
