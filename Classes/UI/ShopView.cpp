#include "UI/ShopView.h"

#include <new>

engine::Node* ShopView::scene() {
    engine::Node* holder = engine::Node::create();
    auto* view = new (std::nothrow) ShopView();
    view = engine::finishCreate(view, view && view->init());
    if (!holder || !view) {
        return nullptr;
    }
    holder->addChild(view);
    return holder;
}
