// The welfare page: four free gifts the server hands out (help points, magic stones, the month
// card's daily magic stones, an equipment card), each with a count badge while it can still be
// taken, and the redemption of a gift code, whose reward is credited and listed in one alert and
// whose card is summoned as a pull that was not paid for.
#pragma once

#include <string>

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"

class ZyStoreButton;
class ZyTreasureData;

class ZyActivitySpecial : public ZyLayer, public ZyFanOutScreen {
public:
    // The badges' tags on their buttons.
    static constexpr int kHelpPointBadgeTag = 407;
    static constexpr int kMStoneBadgeTag = 408;
    static constexpr int kEquipBadgeTag = 409;
    static constexpr int kMonthCardBadgeTag = 410;
    // Longest code sent, in bytes.
    static constexpr size_t kMaxCodeBytes = 128;

    static ZyActivitySpecial* create();

    // The four badges: 1 less the gift's claim counter; the month card's only while a card runs.
    void updateNotification();
    void fanOutNotification(int type) override {
        if (type == 2) updateNotification();
    }

    // The gift-code button: the input box.
    void getRewards(engine::Object* sender);
    // The input box's confirm (its edit box): a code of 1 to 128 bytes goes to the server as
    // typed; any other is refused here.
    void ConfirmCallback(engine::Object* editBox);
    // Clears the network-error cancel action the code check set; run as that action it also
    // closes the network-error menu it was given.
    void checkCDKeyErrorCallback(engine::Object* sender);
    // The code's reward (a ZyCDKeyRewardData): credited line by line into one alert, whose button
    // summons the reward's card when it has one.
    void searchCDKeySuccessCallback(engine::Object* reward);
    // A reward card shown as an unpaid single pull on this page.
    void openTreasureBoxSuccess(engine::Object* bundle);
    void summonEffectFinish(engine::Object* bundle);

    ZyStoreButton* getHelpPointButton() const { return m_helpPoint; }
    ZyStoreButton* getMStoneButton() const { return m_mstone; }
    ZyStoreButton* getEquipButton() const { return m_equip; }
    ZyStoreButton* getCodeButton() const { return m_code; }
    ZyStoreButton* getMonthCardButton() const { return m_monthCard; }

    void onEnter() override;
    // A check still waiting is forgotten with its cancel action, so that no later network-error
    // menu calls a page that has gone.
    void onExit() override;
    // Back on the page as the root opens the home screen.
    void popOperationInRootLayerNotify() override;

protected:
    ZyActivitySpecial() = default;
    bool init() override;

private:
    ZyStoreButton* m_helpPoint = nullptr;
    ZyStoreButton* m_mstone = nullptr;
    ZyStoreButton* m_equip = nullptr;
    ZyStoreButton* m_code = nullptr;
    ZyStoreButton* m_monthCard = nullptr;
    bool m_tenPull = false;
};
