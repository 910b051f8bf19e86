#include "tools/host/Screens.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "GameManager.h"
#include "RankView.h"
#include "UI/GuideScene.h"
#include "UI/LoadingScene.h"
#include "UI/LoginScene.h"
#include "UI/RankLayer.h"
#include "UI/WorldScene.h"

engine::Node* currentScreen() {
    const auto& children = GameManager::instance().getSlot(SceneSlot::MAIN)->getChildren();
    return children.empty() ? nullptr : children.back();
}

ScreenKind kindOf(const engine::Node* screen) {
    if (!screen) {
        return ScreenKind::None;
    }
    if (dynamic_cast<const LoadingScene*>(screen)) {
        return ScreenKind::Loading;
    }
    if (dynamic_cast<const GuideScene*>(screen)) {
        return ScreenKind::Tutorial;
    }
    if (dynamic_cast<const LoginScene*>(screen)) {
        return ScreenKind::Lobby;
    }
    if (dynamic_cast<const WorldScene*>(screen)) {
        return ScreenKind::Battle;
    }
    if (heldLayer<RankLayer>(screen)) {
        return ScreenKind::Result;
    }
    if (heldLayer<RankView>(screen)) {
        return ScreenKind::Ranking;
    }
    return ScreenKind::Other;
}

std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

std::string screenName(const engine::Node* screen) {
    if (!screen) {
        return "none";
    }
    if (typeid(*screen) == typeid(engine::Node) && !screen->getChildren().empty()) {
        return className(*screen->getChildren().front());
    }
    return className(*screen);
}
