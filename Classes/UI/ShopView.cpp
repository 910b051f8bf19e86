#include "UI/ShopView.h"

#include <new>

engine::Node* ShopView::scene() {
    auto* view = new (std::nothrow) ShopView();
    return holdInPlainNode(engine::finishCreate(view, view && view->init()));
}
