// The team invitation banner: invitations queue up and drop in one at a time at the top of the
// screen, in the overlay slot, for 5 s, and 15 s more when no other waits; "Yes" asks to join
// the team and opens its lobby, "No" dismisses. Shown only while the display flag allows.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "Data/TeamAcceptResult.h"
#include "Server/GameRecords.h"
#include "UI/InviteDisplayInfo.h"
#include "Util/CCSafeObject.h"
#include "Util/ISingleton.h"
#include "engine/Control.h"
#include "engine/Node.h"

class InviteManager : public ISingleton<InviteManager>, public engine::Node {
public:
    static constexpr int kYesTag = 34210;
    static constexpr int kNoTag = 23559;

    // Builds the container in the overlay slot, schedules the frame update and listens for
    // invitations.
    bool init() override;

    // Queues the inviter's key (the uid in decimal); the first invitation of a key keeps its
    // information. An invitation during a banner's extension ends it at the next frame.
    void onInviteReceived(const game::account_info_main& inviter);
    // The information queued under `key`; empty texts, with a log line, when there is none.
    InviteDisplayInfo getDisplayInfo(const std::string& key);
    // A new banner for `info`, sized to the window.
    engine::Node* getDisplayNode(const InviteDisplayInfo& info);

    // The banner's buttons: the first press of a banner counts, later ones are ignored.
    void buttonHandler(engine::Ref* sender, engine::Control::EventType event);
    // Removes the banner on display.
    void denyInvite();
    // Asks to join the team of the banner on display; the banner stays until the answer.
    void acceptInvite();
    // The answer to accepting the invitation of `key`: the team's lobby, or a toast with the
    // reason. The banner goes only while it still shows that invitation.
    void onAcceptResult(const std::string& key, const TeamAcceptResult& answer);

    // The container shows exactly while the flag is set; the timers run either way.
    void setDisplayFlag(bool shown);
    bool getDisplayFlag() const;

    void update(float dt) override;

    // Back to the state of a fresh manager in a new container of the overlay slot: what a test
    // needs after the director's reset dropped the frame update.
    void rebuild();

    // The banner on display and its key; null and empty when none is shown.
    engine::Node* getBanner() const;
    std::string getCurrentKey() const;
    engine::Node* getContainer() const { return _container.get(); }

private:
    friend class ISingleton<InviteManager>;

    InviteManager() = default;
    static InviteManager* create();

    // The caller holds _mutex.
    void countDown(float dt);
    void showNextInvite();
    void removeCurrentInvite();
    InviteDisplayInfo findDisplayInfo(const std::string& key) const;

    // Out of the container, the container out of its slot, and no more invitations.
    void leaveStage();

    float _showTime = 5.0f;
    float _extensionTime = 15.0f;
    std::string _currentKey;
    float _remainingTime = 0.0f;
    CCSafeObject<engine::Node> _banner;
    bool _displayFlag = false;
    bool _extensionFlag = true;
    // A button of the banner on display was pressed.
    bool _answered = false;
    CCSafeObject<engine::Node> _container;
    mutable std::mutex _mutex;
    std::deque<std::string> _queue;
    std::map<std::string, InviteDisplayInfo> _infos;
};

// The manager is an engine node that its container retains, so the one instance lives on the
// heap under a reference of the process's own (InviteManager.cpp).
template <>
InviteManager& ISingleton<InviteManager>::instance();
