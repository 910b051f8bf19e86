#include "UI/ButtonSplit.h"

#include <new>

#include "UI/SkinManager.h"

ButtonSplit* ButtonSplit::create() {
    auto* button = new (std::nothrow) ButtonSplit();
    return engine::finishCreate(button, button && button->init());
}

bool ButtonSplit::init() { return initWithUISkin(SkinManager::BtnSplit); }
