/*
 * Creates the dialog, storing its tab before init runs.
 */
#include "UI/UserBGView.h"

#include <new>

UserBGView* UserBGView::create(int tab) {
    auto* view = new (std::nothrow) UserBGView();
    if (view) {
        view->_tab = tab;
    }
    return engine::finishCreate(view, view && view->init());
}
