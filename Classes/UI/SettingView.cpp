#include "UI/SettingView.h"

#include <new>

SettingView* SettingView::create() {
    auto* view = new (std::nothrow) SettingView();
    return engine::finishCreate(view, view && view->init());
}
