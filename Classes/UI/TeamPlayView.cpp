#include "UI/TeamPlayView.h"

#include <new>

TeamPlayView* TeamPlayView::create(const TeamInfo& team) {
    auto* view = new (std::nothrow) TeamPlayView();
    if (view) {
        view->_team = team;
    }
    return engine::finishCreate(view, view && view->init());
}
