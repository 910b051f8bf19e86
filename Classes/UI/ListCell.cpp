/*
 * Builds a table row from a layout document and puts a name into its label.
 */
#include "UI/ListCell.h"

#include <new>

#include "UI/BaseCCBLayer.h"
#include "UI/LayoutBinding.h"

ListCell* ListCell::create(const std::string& name) {
    auto* cell = new (std::nothrow) ListCell();
    return engine::finishCreate(cell, cell && cell->initWithName(name));
}

bool ListCell::initWithName(const std::string& name) {
    if (!init()) {
        return false;
    }
    // Loading must precede the text: the label is bound during it through
    // onAssignCCBMemberVariable(), and setMemberText() skips a label that is still null.
    BaseCCBLayer::loadCCB("ListCell", this);
    setMemberText(m_cellNameLabel, name);
    return true;
}

bool ListCell::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                         engine::Node* node) {
    // Names meant for another target are refused before the table is searched.
    return target == this && bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                                              {{"m_cellNameLabel", m_cellNameLabel}});
}
