/*
 * Reads the main slot's children and tells screens apart by their run-time type, for the log and
 * for the choice of what to do on them.
 */
#include "tools/host/Screens.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "GameManager.h"
#include "UI/RankLayer.h"
#include "engine/Node.h"

namespace {

std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates its text with malloc, hence std::free as the deleter.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace

const engine::Node* currentScreen() {
    const auto& children = GameManager::instance().getSlot(SceneSlot::MAIN)->getChildren();
    return children.empty() ? nullptr : children.back();
}

bool isResultScreen(const engine::Node* screen) {
    if (!screen) {
        return false;
    }
    for (const engine::Node* child : screen->getChildren()) {
        if (dynamic_cast<const RankLayer*>(child)) {
            return true;
        }
    }
    return false;
}

std::string screenName(const engine::Node* screen) {
    if (!screen) {
        return "none";
    }
    // typeid matches the exact class, where a dynamic_cast would accept every Node subclass, so a
    // screen with a class of its own keeps its name even when it has children.
    if (typeid(*screen) == typeid(engine::Node) && !screen->getChildren().empty()) {
        return className(*screen->getChildren().front());
    }
    return className(*screen);
}
