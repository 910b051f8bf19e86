/*
 * Makes the eject button by dressing the shared round button in its own skin.
 */
#include "UI/ButtonEmit.h"

#include <new>

#include "UI/SkinManager.h"

ButtonEmit* ButtonEmit::create() {
    auto* button = new (std::nothrow) ButtonEmit();
    return engine::finishCreate(button, button && button->init());
}

bool ButtonEmit::init() { return initWithUISkin(SkinManager::BtnEmit); }
