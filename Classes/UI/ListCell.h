// One row of the hall panel's server table, built from the layout document "ListCell".
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/LayoutMemberAssigner.h"
#include "engine/TableViewCell.h"

class ListCell : public engine::LayoutMemberAssigner, public engine::TableViewCell {
public:
    // A cell showing `name`, owned by the release pool; null when it cannot be made.
    static ListCell* create(const std::string& name);

    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // A view into the cell's own tree, so not retained.
    engine::Label* m_cellNameLabel = nullptr;

private:
    ListCell() = default;
    bool initWithName(const std::string& name);
};
