// The UI port: what the records and the request road show on the screens or ask of them; the UI
// kit installs it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Selector.h"

class ZyCardData;
class ZySkillEffect;
class ZyTreasureData;

// The battle screen as the layers below the screens know it: the snapshot asks it to record the
// enemy HP of its floor while it is the running screen.
class ZyBattleRecorder {
public:
    virtual void recordCurrentLevelEnemyHP() = 0;

protected:
    virtual ~ZyBattleRecorder() = default;
};

// Where a dialog's button leads: nowhere (it only closes), or one of the go-to screens.
enum ZyUiGoTo : int {
    kZyGoNowhere = 0,
    kZyGoHomeMap,
    kZyGoWorldMap,
    kZyGoStore,
};

// The store pop-ups used program-wide.
enum ZyStorePopup : int {
    kZyStoreRecoverPower = 0,  // the stamina-refill offer
    kZyStoreMStoneLack,        // the lack of magic stones
    kZyStoreTreasureAttach,    // a purchase's reward list, with its title
    kZyStoreBuyMStoneReward,   // the purchase-reward menu of the promotion's cards
};

// Everything goes to the running screen; with none, a dialog or pop-up is dropped. Nothing
// installed, the neutral port shows nothing and answers "no screen".
class ZyUiPort {
public:
    // The installed port, else the neutral one; never null.
    static ZyUiPort* current();
    // The UI kit's: in when no other is, out when it goes (ZyPortSlot).
    static void install(ZyUiPort* port);
    static void uninstall(ZyUiPort* port);
    // A test's own port over the installed one, for the test's scope.
    static ZyUiPort* takeOver(ZyUiPort* port);
    static void giveBack(ZyUiPort* port, ZyUiPort* previous);

    // The program's modal dialog: an alert (its button closes it, then goes to `then`), a
    // confirmation whose confirm goes to `then`, a message with one button of `caption` that
    // calls `target`'s `selector` with the dialog, and the network-error dialog over everything
    // on the screen, whose buttons call `target` with the dialog (null: no screen).
    virtual void showAlert(const std::string& text, float fontSize, bool wrap,
                           ZyUiGoTo then = kZyGoNowhere, int offsetY = 0) = 0;
    virtual void showConfirm(const std::string& text, float fontSize, ZyUiGoTo then) = 0;
    // The message's dialog is given back (null: no screen).
    virtual engine::Object* showMessage(const std::string& text, const std::string& caption,
                                        engine::Object* target,
                                        engine::ObjectSelector selector) = 0;
    virtual engine::Object* showNetworkErrorDialog(engine::Object* target,
                                                   engine::ObjectSelector retry,
                                                   engine::ObjectSelector cancel) = 0;

    // The running screen's wait overlay, and its information block (one label per line).
    virtual void showWaitOverlay() = 0;
    virtual void hideWaitOverlay() = 0;
    virtual bool isWaitOverlayShown() const = 0;
    virtual void showInformationBlock(const std::vector<std::string>& lines) = 0;
    virtual bool hasInformationBlock() const = 0;
    virtual void removeInformationBlock() = 0;

    // Pop-ups of the screens: the store's, a card's detail with its rarity banner, and the
    // summon animation, whose end calls `target`'s `selector` with `object`.
    virtual void showStorePopup(ZyStorePopup popup, ZyTreasureData* bundle = nullptr,
                                const std::string& title = std::string()) = 0;
    virtual void showCardDetail(ZyCardData* card, int stars) = 0;
    virtual void showSummonEffect(int stars, engine::Object* target,
                                  engine::ObjectSelector selector, engine::Object* object) = 0;
    // The scrolling notice strip: a new one on the running screen, or none.
    virtual void showNoticeStrip() = 0;
    virtual void removeNoticeStrip() = 0;

    // The head bars and the badges of a notification type (0..4) on every game menu shown.
    virtual void updateAllHeadInfo() = 0;
    virtual void updateNotifications(int type) = 0;

    // The running screen: whether there is one, and the battle screen when it is that.
    virtual bool hasRunningScreen() const = 0;
    virtual ZyBattleRecorder* runningBattle() const = 0;
    // Switches the root to a go-to screen, or to a new battle screen.
    virtual void goTo(ZyUiGoTo screen) = 0;
    virtual void startBattle() = 0;

    // The shadow switch of the labels' plain factory.
    virtual void setLabelShadowEnabled(bool on) = 0;
    // A lasting effect's turns changed: the views that show it write its turns label.
    virtual void skillEffectTimeChanged(ZySkillEffect* effect) = 0;

protected:
    virtual ~ZyUiPort() = default;
};
