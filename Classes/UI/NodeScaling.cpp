/*
 * Divides the wanted length by the node's content size and sets the quotient as one scale for both
 * axes, so the other side changes in proportion.
 */
#include "UI/NodeScaling.h"

#include "engine/Node.h"

void scaleToWidth(engine::Node* node, double width) {
    if (!node) {
        return;
    }
    const float contentWidth = node->getContentSize().width;
    if (contentWidth > 0) {
        // A node 200 wide asked for 50 gets scale 0.25.
        node->setScale(static_cast<float>(width / contentWidth));
    }
}

void scaleToHeight(engine::Node* node, double height) {
    if (!node) {
        return;
    }
    const float contentHeight = node->getContentSize().height;
    if (contentHeight > 0) {
        node->setScale(static_cast<float>(height / contentHeight));
    }
}
