// The game tab of the settings dialog: three on/off rows (background music, sound effects,
// voice chat), each kept in the key-value store and applied at once. While the page is on the
// stage the lobby hides its hall panel ("disableTips" on entering, "enableTips" on leaving).
#pragma once

#include <array>
#include <string>

#include "UI/BaseCCBLayer.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

class MusicLayer : public BaseCCBLayer {
public:
    // Null when the initialisation fails.
    static MusicLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    void onCloseClick(engine::Ref* sender, engine::Control::EventType event);
    // Shows each row's marker exactly while its stored setting is on; the store is the only
    // state, read again every time.
    void refreshView();

protected:
    MusicLayer() = default;

private:
    struct Row;
    // Music, sound effects, voice: the order in which a touch tries them.
    std::array<Row, 3> rows() const;

    // Toggles the first row in which the touch both started and ended, then refreshes.
    void onTouchEnded(engine::Touch* touch);

    ScreenTouchListener _touchListener;
    CCSafeObject<engine::Node> m_MusicNode;
    CCSafeObject<engine::Node> m_SoundNode;
    CCSafeObject<engine::Node> m_VoiceNode;
    CCSafeObject<engine::Sprite> m_Music;
    CCSafeObject<engine::Sprite> m_Sound;
    CCSafeObject<engine::Sprite> m_Voice;
    CCSafeObject<engine::Label> m_musicLabel;
    CCSafeObject<engine::Label> m_soundLabel;
    CCSafeObject<engine::Label> m_voiceLabel;
};
