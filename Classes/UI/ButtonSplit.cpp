/*
 * Makes the split button from its skin, and can size and place it by the battle's rule.
 */
#include "UI/ButtonSplit.h"

#include <new>

#include "Data/GameConfig.h"
#include "UI/SkinManager.h"

ButtonSplit* ButtonSplit::create() {
    auto* button = new (std::nothrow) ButtonSplit();
    return engine::finishCreate(button, button && button->init());
}

bool ButtonSplit::init() { return initWithUISkin(SkinManager::BtnSplit); }

void ButtonSplit::placeAsInBattle(const engine::Size& screen) {
    const GameConfig& config = GameConfig::instance();
    const float H = screen.height;
    // With a margin ratio of 0.02, a button ratio of 0.1 and a 1920x1000 screen, m is 60, s is 100
    // and the position (1760, 160).
    const float m = 3 * static_cast<float>(config.controlMarginRatio * H);
    const double s = config.splitButtonRatio * H;
    setSize(s);
    setPosition(static_cast<float>(screen.width - s - m), static_cast<float>(s + m));
}
