/*
 * Builds the pop-up for one team member, identified by the uid it is created with. Loading the
 * layout hands over the two buttons through onAssignCCBMemberVariable and asks
 * onResolveControlSelector for their click handlers. A click on the boot button sends the stored
 * uid to the team data manager.
 */
#include "UI/TeamPlayCellTemp.h"

#include <new>

#include "Data/DataManager.h"
#include "Data/LocaleManager.h"
#include "UI/LayoutBinding.h"

namespace {

constexpr const char* kBindingSource = "Classes/UI/TeamPlayView";

}  // namespace

TeamPlayCellTemp* TeamPlayCellTemp::create(std::uint64_t uid) {
    auto* popup = new (std::nothrow) TeamPlayCellTemp();
    return engine::finishCreate(popup, popup && popup->initWithUid(uid));
}

bool TeamPlayCellTemp::initWithUid(std::uint64_t uid) {
    // The layout must load before the titles are set, because loading is what fills the two button
    // members. On failure _uid keeps its 0.
    if (!engine::Layer::init() || !loadCCB("TeamPlayCellTemp", this)) {
        return false;
    }
    const LocaleManager& texts = LocaleManager::instance();
    setMemberTitle(m_remarkBtn, texts.getText("remark_name"));
    setMemberTitle(m_bootBtn, texts.getText("quit_team"));
    _uid = uid;
    return true;
}

engine::Control::Handler TeamPlayCellTemp::onResolveControlSelector(
    engine::Ref* target, const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName,
                                {{"onRemarkClick", &TeamPlayCellTemp::onRemarkClick},
                                 {"onBootClick", &TeamPlayCellTemp::onBootClick}});
}

bool TeamPlayCellTemp::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                                 engine::Node* node) {
    if (target != this) {
        return false;
    }
    return bindLayoutMember(LayoutBindingSite{kBindingSource, __func__, __LINE__}, memberName, node,
                            {{"m_remarkBtn", m_remarkBtn}, {"m_bootBtn", m_bootBtn}});
}

void TeamPlayCellTemp::onRemarkClick(engine::Ref*, engine::Control::EventType) {}

void TeamPlayCellTemp::onBootClick(engine::Ref*, engine::Control::EventType) {
    // The pop-up does not close itself: TeamPlayView::getTeamInfo clears the node that holds it
    // when the next team record arrives.
    ISingleton<DataManager>::instance()._teamDataManager.teamKick(_uid);
}
