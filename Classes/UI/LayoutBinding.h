// Binding of a screen's layout members and handlers by name, through one table per screen:
//
//   bool ShopLayer::onAssignCCBMemberVariable(engine::Ref*, const std::string& name,
//                                             engine::Node* node) {
//       return bindLayoutMember(LAYOUT_BINDING_SITE, name, node,
//                               {{"m_titleLabel", m_titleLabel}, {"m_goodsView", m_goodsView}});
//   }
//   engine::Control::Handler ShopLayer::onResolveControlSelector(engine::Ref*,
//                                                                const std::string& name) {
//       return resolveLayoutHandler(this, name, {{"onCloseClick", &ShopLayer::onCloseClick}});
//   }
//
// A member is a CCSafeObject of the kind the document must give there, which releases what it
// holds when the screen goes; or a plain pointer of that kind, for a screen whose members are
// only views into its own node tree and so live exactly as long as it does.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>

#include "Util/CCSafeObject.h"
#include "engine/Control.h"
#include "engine/Node.h"

// Where a screen binds its members: the source file, function and line its log line names.
struct LayoutBindingSite {
    const char* file;
    const char* function;
    int line;
};

#define LAYOUT_BINDING_SITE (LayoutBindingSite{__FILE__, __func__, __LINE__})

// One named member of a screen, of the kind its holder holds.
class LayoutMember {
public:
    template <class Kind>
    LayoutMember(const char* name, CCSafeObject<Kind>& holder)
        : _name(name), _holder(&holder), _assign(&assignAs<Kind>) {
        static_assert(std::is_base_of<engine::Node, Kind>::value, "a layout member is a node");
    }
    template <class Kind>
    LayoutMember(const char* name, Kind*& holder)
        : _name(name), _holder(&holder), _assign(&pointAs<Kind>) {
        static_assert(std::is_base_of<engine::Node, Kind>::value, "a layout member is a node");
    }

    const char* name() const { return _name; }
    // Holds `node` as the member's kind, or null when it is of another kind (a retaining holder
    // releases what it held before either way); false when the member now holds null.
    bool assign(engine::Node* node) const { return _assign(_holder, node); }

private:
    template <class Kind>
    static bool assignAs(void* holder, engine::Node* node) {
        Kind* const converted = dynamic_cast<Kind*>(node);
        *static_cast<CCSafeObject<Kind>*>(holder) = converted;
        return converted != nullptr;
    }

    template <class Kind>
    static bool pointAs(void* holder, engine::Node* node) {
        Kind* const converted = dynamic_cast<Kind*>(node);
        *static_cast<Kind**>(holder) = converted;
        return converted != nullptr;
    }

    const char* _name;
    void* _holder;
    bool (*_assign)(void* holder, engine::Node* node);
};

// Binds `node` to the member named `memberName`; false when the table has no such name. A node
// of the wrong kind leaves the member null and logs "%s function:%s line:%d" with the site;
// it still counts as bound, so the loader goes on quietly.
bool bindLayoutMember(const LayoutBindingSite& site, const std::string& memberName,
                      engine::Node* node, std::initializer_list<LayoutMember> members);

// One named handler of a screen: a member function taking the control and its event.
template <class Owner>
struct LayoutHandler {
    const char* name;
    void (Owner::*handler)(engine::Ref* sender, engine::Control::EventType event);
};

// The handler named `selectorName`, bound to `owner`, or an empty one when the table has none.
template <class Owner>
engine::Control::Handler resolveLayoutHandler(
    Owner* owner, const std::string& selectorName,
    std::initializer_list<LayoutHandler<Owner>> handlers) {
    for (const LayoutHandler<Owner>& entry : handlers) {
        if (selectorName == entry.name) {
            const auto handler = entry.handler;
            return [owner, handler](engine::Ref* sender, engine::Control::EventType event) {
                (owner->*handler)(sender, event);
            };
        }
    }
    return {};
}

// The common changes to a bound member, each skipped while the layout has left the member
// empty (a document that lacks it, or gives a node of another kind). `Member` is either holder.
template <class Member>
void setMemberVisible(const Member& member, bool visible) {
    if (member) {
        member->setVisible(visible);
    }
}

template <class Member>
void setMemberText(const Member& label, const std::string& text) {
    if (label) {
        label->setString(text);
    }
}

template <class Member>
void setMemberTitle(const Member& button, const std::string& title) {
    if (button) {
        button->setTitleForState(title, engine::Control::State::NORMAL);
    }
}

template <class Member>
void setMemberEnabled(const Member& control, bool enabled) {
    if (control) {
        control->setEnabled(enabled);
    }
}

template <class Member, class Color>
void setMemberTextColor(const Member& label, const Color& color) {
    if (label) {
        label->setTextColor(color);
    }
}
