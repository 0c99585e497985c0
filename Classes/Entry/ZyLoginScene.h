// The first screen of every run: mounts the data package, reads the display strings and the
// random names, runs the twenty-step start-up loader and the channel login, and routes the player
// by tutorial step.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"

namespace engine {
class Touch;
}
class ZyBattleMenuLayer;
class ZyLabel;

class ZyLoginScene : public ZyLayer {
public:
    static constexpr const char* kPackageFile = "data1.zyf";
    static constexpr int kCoverTag = 403;
    static constexpr int kCoverZOrder = 4;
    static constexpr int kLogoTag = 404;
    static constexpr int kLogoZOrder = 5;
    static constexpr int kUpdateLayerTag = 2070;
    static constexpr int kRoleNameTag = 300;
    static constexpr int kRoleNameZOrder = 5;
    static constexpr int kUpdateNoticeZOrder = 20;
    // The step that starts the channel login; the loader ends with it.
    static constexpr int kLoginStep = 19;
    static constexpr float kStepDelay = 0.05f;
    static constexpr float kFadeSeconds = 0.3f;

    // The tables of steps 5 to 15, in step order.
    enum LoaderTable : int {
        kTableMapList = 0,
        kTableMapConf,
        kTableSkillConf,
        kTableHandBook,
        kTableTreasureBox,
        kTableEvolve,
        kTableReinforce,
        kTableExtraEvolve,
        kTableMonsterConf,
        kTableDungeonMonster,
        kTablePetExp,
        kTableCount,
    };
    static constexpr int kFirstTableStep = 5;

    static ZyLoginScene* create();
    ~ZyLoginScene() override;

    // Shows the update notice again while an update is required, stops the data manager's
    // timers and takes the network-error dialog's cancel.
    void onEnter() override;
    void onExit() override;
    void touchEnded(engine::Touch* touch) override;

    // Runs the step the loader step names, then moves it on; nothing once the loader finished.
    void loadingResources();
    void getServerIPCallback(engine::Object* answer);
    void gameInitInfoCallback(engine::Object* answer);
    void loadingResourceCallback(engine::Object* answer);
    void loginSuccessCallback(engine::Object* answer);
    // Routes the player by tutorial step.
    void finishDataInit(engine::Object* unused);
    // "TutorialNextStepNotification": the role name after the cartoon, the guide dungeon after
    // the role name. The forms without an argument run from call-function actions.
    void createRole(engine::Object* notification);
    void createRole();
    void requestGuideDungeon(engine::Object* notification);
    void requestGuideDungeon();
    void finishUpdateAndContinueLoadingResources(engine::Object* sender);
    void popUpdateGame();
    void thirdParty_360_Login();
    // The retry of another channel's failed login: the alert's button only closes it.
    void reTrySDKLogin(engine::Object* /*sender*/) {}
    void startInit1();
    void startInit2();
    void checkUpdate();

    int getLoaderStep() const { return m_step; }
    bool isLoadingFinished() const { return m_loadingFinished; }
    bool isUpdateRequired() const { return m_updateRequired; }
    bool isTableFetched(int table) const;
    const std::string& getServerClientVersion() const { return m_serverClientVersion; }
    // None before the title animation ends and again from step 19.
    ZyLabel* getProgressLabel() const { return m_progressLabel; }
    ZyLabel* getVersionLabel() const { return m_versionLabel; }
    ZyBattleMenuLayer* getUpdateNotice() const { return m_updateNotice; }

protected:
    ZyLoginScene() = default;
    bool init() override;

private:
    void runStep(int step);
    void runTableStep(int table);
    void nextStep();
    void nextStepAfterDelay();
    // Registers the step's answer, and the refusal that offers the step again.
    void waitFor(int caller, engine::ObjectSelector callback);
    void runFailedStepAgain(engine::Object* sender);
    void networkErrorCancelled(engine::Object* dialog);
    void showProgress(int step);
    // Step 19: the player's answer is awaited, then the channel is asked to log in.
    void startChannelLogin();
    void observeSteps(engine::ObjectSelector observer);

    int m_step = 0;
    int m_waitingStep = -1;
    ZyLabel* m_progressLabel = nullptr;
    ZyLabel* m_versionLabel = nullptr;
    ZyBattleMenuLayer* m_updateNotice = nullptr;
    std::string m_serverClientVersion;
    bool m_tableFetched[kTableCount] = {};
    bool m_updateRequired = false;
    bool m_loadingFinished = false;
};
