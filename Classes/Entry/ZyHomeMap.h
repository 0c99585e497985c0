// The home screen: the world-map hub with its feature buttons, the fight and activity-map
// buttons, badges, the daily stamina feast, the monthly sign-in, the launch board, the big-power
// countdown and the online-time reward.
#pragma once

#include <map>
#include <string>

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLayer.h"
#include "engine/base/Array.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class ZyGameMenu;
class ZyLabel;
class ZySprite;

class ZyHomeMap : public ZyLayer, public ZyTutorialClickFilter, public ZyFanOutScreen {
public:
    // Child tags.
    static constexpr int kRoleNameTag = 300;
    static constexpr int kTutorialOverlayTag = 302;
    static constexpr int kStarterListTag = 505;
    static constexpr int kStarterCardTag = 506;
    static constexpr int kStarterListPriority = -100;
    static constexpr int kStarterCardPriority = -110;
    static constexpr int kStarterListZOrder = 100;
    static constexpr int kStarterCardZOrder = 110;
    static constexpr int kTutorialMaskZOrder = 18;
    static constexpr int kRegisterZOrder = 20;
    static constexpr int kSignInBoardTag = 304;
    static constexpr int kSignInButtonTag = 306;
    static constexpr int kFightSwordLeftTag = 307;
    static constexpr int kFightSwordRightTag = 308;
    static constexpr int kFightLightTag = 309;
    static constexpr int kActivitySwordLeftTag = 310;
    static constexpr int kActivitySwordRightTag = 311;
    static constexpr int kActivityLightTag = 312;
    static constexpr int kBadgeTag = 407;
    static constexpr int kFeastButtonTag = 2017;
    static constexpr int kOnlinePreviewTag = 10079;
    static constexpr int kLastMapGuideTag = 1776;
    // The blink of the online-reward countdown.
    static constexpr int kOnlineBlinkActionTag = 7811;
    static constexpr int kGameMenuZOrder = 2;
    static constexpr int kLaunchBoardZOrder = 11;
    static constexpr int kSignInBoardZOrder = 20;
    static constexpr int kOnlinePreviewZOrder = 20;

    // The one home screen: the layer kept under "ZyMainPageScene", made and stored on first use;
    // none when it cannot be built.
    static ZyHomeMap* create();
    // Stops the music.
    ~ZyHomeMap() override;
    void onEnter() override;
    void onExit() override;

    // The gift and sign-in badges.
    void updateNotification();

    // The buttons.
    void enterBattleWorldMap(engine::Object* sender);
    void enterActivityMap(engine::Object* sender);
    void paycallback(engine::Object* sender);
    void mmstorecallback(engine::Object* sender);
    void giftcallback(engine::Object* sender);
    void gongluecallback(engine::Object* sender);
    void settingcallback(engine::Object* sender);
    void qianghuacallback(engine::Object* sender);
    void jinhuacallback(engine::Object* sender);
    void chushoucallback(engine::Object* sender);
    void tujiancallback(engine::Object* sender);
    void gonggaocallback(engine::Object* sender);
    // The monthly sign-in: the calendar's request, then the board.
    void callbackSigninRequest(engine::Object* sender);
    void callbackCreateSignin(engine::Object* calendar);
    // The daily stamina feast: its data, the confirm dialog, the request and its answer.
    void getDailyRevertPowerRequest(engine::Object* sender);
    void callbackGetDailyRevertPowerRequest(engine::Object* answer);
    void callbackConfirmButton(engine::Object* sender);
    void callbackDailyRevertPowerRequest(engine::Object* answer);
    // The launch board's close callback: nothing to do.
    void lunchInfoDisappear(engine::Object* sender);
    void showNoticeBoard();

    // The countdowns, every second while the screen is shown.
    void updateBigPowerRecoverTime(float dt);
    void updateOnlineRewardsTime(float dt);
    // The online-reward button: its preview while the finger is down, its claim once a touch.
    void showOnlineRewards(engine::Object* sender);
    void leijiGiftcallback(engine::Object* sender);
    void leijiGiftSuccCallback(engine::Object* answer);
    // Whether the next online reward can be claimed: one is due and its wait is over.
    bool isOnlineRewardReady() const;

    // The tutorial's steps on the home screen: the driver runs at each step while the screen
    // is shown (the argument is not read); the three starter-pet selectors are the only ones a
    // button lets through while the tutorial runs.
    void updateTutorialShow(engine::Object* sender);
    // The big card of the starter pet whose id the integer parameter holds.
    void selectTutorialPet(engine::Object* petId);
    // Asks the server for the starter pet whose id the integer parameter holds.
    void confirmTutorialPet(engine::Object* petId);
    // Closes the big card; the list stays.
    void cancelTutorialPet(engine::Object* sender);
    // A refused or unanswered starter-pet request: the wait goes and the list opens again (the
    // step stays 1002).
    void tutorialPetRefused(engine::Object* sender);
    void tutorialPetNetErrorCancelled(engine::Object* dialog);
    bool isTutorialClickAllowed(engine::ObjectSelector selector) const override;
    // The starter pets from the top of the list.
    static constexpr int kStarterPets[] = {493, 492, 491};

    // The game menu (z 2); a new one replaces it.
    ZyGameMenu* getGameMenu() const { return m_gameMenu; }
    ZyGameMenu* fanOutGameMenu() const override { return m_gameMenu; }
    void setGameMenu(ZyGameMenu* menu);

    bool isNoticeBoardShown() const { return m_noticeBoardShown; }
    ZyButton* getFightButton() const { return m_fightButton; }
    // None while the screen is not shown.
    ZyButton* getActivityButton() const { return m_activityButton; }
    ZyButton* getSignInButton() const { return m_signInButton; }
    ZyButton* getFeastButton() const { return m_feastButton; }
    ZyButton* getGiftButton() const { return m_giftButton; }
    ZyButton* getNoticeButton() const { return m_noticeButton; }
    ZyDoubleCallBackButton* getOnlineRewardButton() const { return m_onlineButton; }
    ZyLabel* getOnlineRewardLabel() const { return m_onlineLabel; }
    ZySprite* getBigPowerIcon() const { return m_bigPowerIcon; }
    ZyLabel* getBigPowerLabel() const { return m_bigPowerLabel; }
    // The feature button of a picture name ("pay_button" and the others); none for another.
    ZyButton* getFeatureButton(const std::string& picture) const;
    // The texts of the feast's confirm dialog.
    std::string feastText() const;

protected:
    ZyHomeMap() = default;
    bool init() override;

private:
    ZyButton* addFeatureButton(const char* picture, float x, float y, int tag,
                               engine::ObjectSelector action);
    void initfightbutton();
    void createfightAni();
    void removeActivityGroup();
    void initOnlineRewards();
    void startCountdowns();
    void stopCountdowns();
    void activityWineAndMeatLayer();
    void updateBadge(ZyButton* button, bool shown);
    void openInNavigation(ZyLayer* screen);
    void setOnlineLabelText(const std::string& text);
    bool isOnlineBlinking() const;
    // The tutorial (ZyHomeMapTutorial.cpp).
    void addBottomMenuMask(int caption, float x);
    void openGuideMapList(int mapName, int caption);
    void openStarterList();
    void registerOrEnd();
    void endTutorial();
    // From step 1100: the online clock starts and its button shows (ZyHomeMapTimers.cpp).
    void startOnlineClock();

    ZySprite* m_background = nullptr;
    ZyGameMenu* m_gameMenu = nullptr;
    bool m_noticeBoardShown = false;
    ZySprite* m_bigPowerIcon = nullptr;
    ZyLabel* m_bigPowerLabel = nullptr;
    ZyLabel* m_onlineLabel = nullptr;
    ZyButton* m_feastButton = nullptr;
    ZyButton* m_fightButton = nullptr;
    ZyButton* m_activityButton = nullptr;
    ZyButton* m_signInButton = nullptr;
    ZyButton* m_payButton = nullptr;
    ZyButton* m_giftButton = nullptr;
    ZyButton* m_helpButton = nullptr;
    ZyButton* m_settingButton = nullptr;
    ZyButton* m_reinforceButton = nullptr;
    ZyButton* m_evolveButton = nullptr;
    ZyButton* m_sellButton = nullptr;
    ZyButton* m_noticeButton = nullptr;
    ZyButton* m_handbookButton = nullptr;
    ZyDoubleCallBackButton* m_onlineButton = nullptr;
    // By picture name; the screen holds them.
    std::map<std::string, ZyButton*> m_featureButtons;
    // The starter pets' ids as the buttons' parameters, while the choice is open.
    engine::RefPtr<engine::Array> m_starterIds;
};
