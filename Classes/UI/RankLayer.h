// The result screen after every game, built from the layout document "Rank": the final place,
// the level with the experience reached inside it as a text and a bar, the experience gained,
// the dan tier with its badge, and the rating. Filled once from the stored result of the last
// game and the own account; the end of any touch opens the ranking list.
#pragma once

#include <string>

#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

class RankLayer : public BaseCCBLayer {
public:
    // A plain node holding a new result screen; null when either could not be made.
    static engine::Node* scene();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The ranking list replaces this screen.
    void onCloseClick();

    // The bar's fill for the whole experience reached inside a level of `needed`; full when the
    // level spans no whole point or a span that is not finite.
    static float experiencePercentage(double reached, double needed);

    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // The experience bar made from m_current's picture; null while there is none.
    engine::ProgressTimer* getExperienceBar() const { return _experienceBar; }

    CCSafeObject<engine::Label> m_title;
    CCSafeObject<engine::Label> m_rank;
    CCSafeObject<engine::Label> m_close;
    CCSafeObject<engine::Label> m_level;
    CCSafeObject<engine::Label> m_rate;
    CCSafeObject<engine::Label> m_addExp;
    CCSafeObject<engine::Scale9Sprite> m_currentAll;
    CCSafeObject<engine::Sprite> m_current;
    CCSafeObject<engine::Node> m_currentNode;
    CCSafeObject<engine::Sprite> m_danIcon;
    CCSafeObject<engine::Label> m_danLabel;
    CCSafeObject<engine::Label> m_danName;
    CCSafeObject<engine::Label> m_elo;

private:
    RankLayer();

    void showFinalPlace();
    void showLevel();
    void showExperienceBar(double reached, double needed);
    void showGain();
    void showDan();

    ScreenTouchListener _touchListener;
    // A view into the screen's own tree.
    engine::ProgressTimer* _experienceBar = nullptr;
};
