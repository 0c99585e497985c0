// The result screen after a won battle: coins and experience counted up, the experience bar and
// its messages, the dropped pets, the closing story, the helper's points and the way back.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Object.h"

namespace engine {
class IntervalAction;
class Label;
class ProgressTimer;
}  // namespace engine
class ZyBattleSuccessData;
class ZyButton;
class ZyFriendData;
class ZyTiledView;

// Pause or resume a node's scheduler and actions, then those of each child, depth first.
void recursePauseSchedulerAndActionsOfNode(engine::Node* node);
void recurseResumeSchedulerAndActionsOfNode(engine::Node* node);

class ZyBattleClear : public ZyLayer {
public:
    // Tags on the screen.
    static constexpr int kHelperDialogTag = 123;
    static constexpr int kFriendsFullDialogTag = 101;
    static constexpr int kBranchNoticeTag = 777;
    static constexpr int kDialogZOrder = 20;
    // Tags in the layout.
    static constexpr int kMapNameTag = 10;
    static constexpr int kStageNameTag = 11;
    static constexpr int kCoinsTag = 12;
    static constexpr int kExpTag = 13;
    static constexpr int kCoinCaptionTag = 14;
    static constexpr int kExpCaptionTag = 15;
    static constexpr int kBarFrameTag = 22;
    static constexpr int kOverBarTag = 24;
    static constexpr int kExpNeedTag = 25;
    static constexpr int kMessageAnchorTag = 26;
    static constexpr int kNameDecorationTags[2] = {50, 51};
    static constexpr int kLevelUpMessageTag = 66;
    static constexpr int kRewardMessageTag = 67;
    static constexpr int kOkButtonTag = 99;
    static constexpr int kLevelNodeTag = 102;
    // The count-ups: a step a frame, for at most this long.
    static constexpr int kCountStep = 11;
    static constexpr float kCountSeconds = 3;
    static constexpr int kFriendMaxCap = 300;

    // Where the way back leads.
    enum ExitRoute { kExitActivity, kExitWorldMap, kExitMapList, kExitBranchNotice };

    static ZyBattleClear* create(ZyBattleSuccessData* answer);
    ~ZyBattleClear() override;
    virtual bool initWithData(ZyBattleSuccessData* answer);
    // The closing story; the screen waits while it plays.
    virtual void pauseAndShowAdv();
    virtual void resume();

    void setExpNeed(int value);
    void setExpNeed(engine::Node* node);
    void setPlayer1Name(const std::string& /*name*/) {}
    void setPlayer2Name(const std::string& /*name*/) {}
    void setPlayer1(int /*value*/) {}
    void setPlayer2(int /*value*/) {}
    void setVictory(bool /*victory*/) {}
    void setBattleSuccessData(ZyBattleSuccessData* answer);
    ZyBattleSuccessData* getBattleSuccessData() const { return m_answer; }
    // Leaves for the activity list, the world map or the chapter's map list.
    void exitBattle();

    // Help points of a helper: 0 when it already helped, 5 when it is not a friend (type 2),
    // else 10.
    static int helpPointsOf(const ZyFriendData* helper);
    static ExitRoute exitRouteFor(int chapterId, int mainLinePositionStep, int mainLineMapStep);
    // Whether a level from kept + 1 up to the new one is a multiple of 5 (new levels up to 100).
    static bool passesLevelFive(int keptLevel, int newLevel);

    void onEnter() override;
    void onExit() override;

    engine::Node* getLayout() const { return m_layout; }
    engine::ProgressTimer* getExpBar() const { return m_expBar; }
    ZyTiledView* getTiledView() const { return m_tiles; }
    ZyButton* getOkButton() const { return m_okButton; }
    bool isLevelFive() const { return m_levelFive; }

protected:
    ZyBattleClear() = default;

private:
    struct CountUp {
        engine::Label* label = nullptr;
        int counter = 0;
        float elapsed = 0;
        int gain = 0;
        // True when the count is over.
        bool step(float dt);
    };

    void slide(engine::Node* node, engine::IntervalAction* then = nullptr);
    void applyAnswer();
    engine::IntervalAction* barSequence();
    void coinCountUp(float dt);
    void expCountUp(float dt);
    void startCoinCountUp();
    void startExpCountUp();
    void showLevelUp();
    void showLastLevelUp();
    void showReward();
    void barToZero();
    void updateExpNeed();
    void slideExpNeedAndTiles();
    engine::Label* addMessage(const std::string& text, int tag);

    void onOk(engine::Object* sender);
    void confirmFriend(engine::Object* sender);
    // The friend request's end: leaves on the next frame.
    void addFriendCallback(engine::Object* answer);
    void leaveFromDialog(engine::Object* sender);
    void leaveNextFrame();
    void openMapList(engine::Object* sender);
    void goWorldMap(engine::Object* sender);

    engine::Node* m_layout = nullptr;  // a child
    engine::Label* m_coinsLabel = nullptr;
    engine::Label* m_expLabel = nullptr;
    engine::Label* m_expNeedLabel = nullptr;
    ZyButton* m_okButton = nullptr;
    engine::ProgressTimer* m_expBar = nullptr;
    engine::Label* m_mapNameLabel = nullptr;
    engine::Label* m_stageNameLabel = nullptr;
    ZyBattleSuccessData* m_answer = nullptr;  // retained
    CountUp m_coins;
    CountUp m_exp;
    ZyTiledView* m_tiles = nullptr;  // retained
    int m_keptCoins = 0;
    int m_keptTotalExp = 0;
    int m_keptPowerMax = 0;
    int m_keptCostLimit = 0;
    int m_keptFriendMax = 0;
    int m_keptLevel = 0;
    bool m_levelFive = false;
    bool m_entered = false;
    bool m_mapClearReward = false;
};
