// The loading screen's layer: a progress bar that fills while three start-up tasks run (the
// server selection, the connection with its login, the local configuration), the app version,
// and a small debug box for typing a server address. Once the login is seen it opens the
// tutorial for a player with fewer than two counted logins and the lobby for everybody else.
// Main thread only.
#pragma once

#include <string>

#include "UI/BaseCCBLayer.h"
#include "UI/LoadingTask.h"
#include "Util/CCSafeObject.h"
#include "Util/contiguous_hash.h"
#include "engine/ControlButton.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

class ServerSelector;

class LoadingLayer : public BaseCCBLayer {
public:
    enum class TaskId : unsigned { SERVER_SELECTION = 1, NETWORK = 2, LOCAL_CONFIG = 3 };

    // What a frame adds to the progress: the single-precision 0.4, widened.
    static constexpr double kProgressStep = 0.4f;

    // Null when the layout document could not be loaded.
    static LoadingLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    // Ticks the hub, then walks the tasks and moves the bar.
    void update(float dt) override;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Writes the next of the three fixed debug addresses into the box.
    void onDebugRefresh(engine::Ref* sender, engine::Control::EventType event);
    // Stores the box's text, empty or not, and hands it to the selector.
    void onDebugGo(engine::Ref* sender, engine::Control::EventType event);
    // The tutorial below two counted logins, else the lobby.
    void goNextScene();

    // In percent.
    double getProgress() const { return _progress; }
    int getTaskState(TaskId id) const;
    engine::ProgressTimer* getProgressBar() const { return _progressBar.get(); }
    engine::EditBox* getDebugEditBox() const { return _debugEditBox.get(); }
    engine::Label* getVersionLabel() const { return _versionLabel.get(); }

protected:
    LoadingLayer();

private:
    using TaskTable = contiguous_hash<chash_map_config_t<TaskId, LoadingTask>>;

    void addTask(TaskId id, void (LoadingLayer::*start)(), bool (LoadingLayer::*done)() const);
    void startTask(TaskId id);
    LoadingTask& task(TaskId id) { return _tasks[id]; }

    void startServerSelection();
    // The selector's callback runs on its probe thread, perhaps after this screen has gone.
    static void onServerChosen(std::string server);
    bool isServerSelected() const;
    void startNetwork();
    bool isLoggedIn() const;
    void loadLocalConfig();
    bool isConfigLoaded() const;

    void createProgressBar();
    void createDebugEditBox();
    void createVersionLabel();
    // The frame's walk over the tasks; true when it has ended the frame.
    bool walkTasks();
    void showProgress();

    double _progress = 0;
    TaskTable _tasks;
    // Made by the first task and handed to the hub; kept for the process, never deleted here.
    ServerSelector* _serverSelector = nullptr;
    CCSafeObject<engine::ControlButton> m_debugBtnGo;
    CCSafeObject<engine::ProgressTimer> _progressBar;
    CCSafeObject<engine::Node> m_progressNode;
    CCSafeObject<engine::Node> m_debugNode;
    CCSafeObject<engine::Sprite> m_refresh;
    CCSafeObject<engine::ControlButton> m_btnRefresh;
    CCSafeObject<engine::EditBox> _debugEditBox;
    CCSafeObject<engine::Label> _versionLabel;
};
