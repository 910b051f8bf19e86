// A node added to a parent with a touch listener that claims nothing and calls back for every
// touch that begins on it: added first, it shows which touches the nodes above left alone.
#pragma once

#include <functional>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Node.h"

inline engine::Node* addTouchWitness(engine::Node* parent, std::function<void()> onTouch) {
    engine::Node* witness = engine::Node::create();
    parent->addChild(witness);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [onTouch](engine::Touch*, engine::Event*) {
        onTouch();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, witness);
    return witness;
}
