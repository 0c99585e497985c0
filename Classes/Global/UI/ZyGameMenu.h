// The game menu: the head bar with the player's figures and the stamina countdown, the strip of
// six menu buttons gated by the tutorial, the friend badge; the stats tips; the red badge.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"

namespace engine {
class Node;
class ProgressTimer;
class Touch;
}  // namespace engine
class ZyBoard;
class ZyButton;
class ZyLabel;
class ZySprite;

enum GameMenuButtonType : int {
    kGameMenuHome = 0,
    kGameMenuTeam = 1,
    kGameMenuPackage = 2,
    kGameMenuStore = 3,
    kGameMenuTreasureBox = 4,
    kGameMenuFriend = 5,
    kGameMenuButtonCount = 6,
};

enum GameMenuNotificationType : int {
    kGameMenuNotifyFriendAndMail = 0,
    kGameMenuNotifyTreasureBox = 1,
    kGameMenuNotifyWelfare = 2,
    kGameMenuNotifyNone = 3,
    kGameMenuNotifyAll = 4,
};

// The red count badge: a nine-slice "com_redcircle.png" sized to the text with the label inside
// (tag `tag`); blinking when asked. None without a text or the image.
engine::Node* createNotification(const char* text, int tag, bool blink);
// Fades to 20 in 0.8 s and back to 255 in 0.6 s, for ever; earlier actions stop.
void createRepeatFadeAction(engine::Node* node);

// The stats board shown while a finger is on the head bar.
class ZyTipsLayer : public engine::Layer {
public:
    static constexpr int kTipsPriority = -120;
    static constexpr int kBoardTag = 27;

    static ZyTipsLayer* create();
    bool init() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    ZyBoard* getBoard() const { return m_board; }
    ZyLabel* getLabel(int i) const { return i >= 0 && i < 3 ? m_labels[i] : nullptr; }

protected:
    ZyTipsLayer() = default;

private:
    // Places and shows the board for a touch in the head bar; false (board hidden) elsewhere.
    bool place(const engine::Point& p);

    ZyBoard* m_board = nullptr;
    ZyLabel* m_labels[3] = {};
};

class ZyGameMenu : public ZyLayer {
public:
    static constexpr int kLeaderHeadTag = 7483;
    static constexpr int kHeadMaskTag = 7484;
    static constexpr int kBadgeTag = 407;
    static constexpr int kButtonPriorityOffset = 100;

    static ZyGameMenu* create();
    // The head bar only, with a navigation bar in place of the strip.
    static ZyGameMenu* createWithoutBottom();
    virtual bool initMenu(bool bottomStrip);

    // From the player record; without one the texts stay as they are.
    void updateHeadInfo();
    // The friend badge for types 0 and 4.
    void updateNotifications(int type);
    // The stamina countdown, every frame while shown.
    void updatePowerRecoverTime(float dt);
    void addButton(int type);
    void gameMenuButtonCallBack(engine::Object* sender);
    // The summoning-box data answer: opens the box when it says so.
    void showTreasureBoxWnd(engine::Object* answer);

    ZyButton* getButton(int type) const;
    ZyLabel* getHeadLabel(int tag) const;
    ZyLabel* getStaminaLabel() const { return m_staminaText; }
    ZyLabel* getExperienceLabel() const { return m_expText; }
    ZyLabel* getCountdownLabel() const { return m_countdown; }
    engine::ProgressTimer* getExperienceBar() const { return m_expBar; }
    engine::ProgressTimer* getStaminaGauge() const { return m_staminaBar; }

    void onEnter() override;
    void onExit() override;

protected:
    ZyGameMenu() = default;

private:
    void buildHeadBar();

    int m_types[kGameMenuButtonCount] = {0, 1, 2, 3, 4, 5};
    ZyButton* m_buttons[kGameMenuButtonCount] = {};
    engine::Node* m_head = nullptr;
    ZyLabel* m_headLabels[4] = {};  // tags 10..13: nickname, level, coins, magic stones
    ZyLabel* m_expText = nullptr;
    ZyLabel* m_staminaText = nullptr;
    ZyLabel* m_countdown = nullptr;
    ZySprite* m_headPicture = nullptr;
    engine::ProgressTimer* m_expBar = nullptr;
    engine::ProgressTimer* m_staminaBar = nullptr;
};
