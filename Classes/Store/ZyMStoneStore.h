// The magic-stone shop: the month-card offer with its countdown over the products the server
// offers, and the purchase through the channel's payment (token refresh, order text, payment).
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"

class ZyButton;
class ZyLabel;
class ZyMStoneList;
class ZyMStoneListData;

class ZyMStoneStore : public ZyLayer {
public:
    static constexpr int kButtonZOrder = 2;
    static constexpr int kListZOrder = 2;
    static constexpr int kCountdownZOrder = 10;
    static constexpr int kOrderIdLength = 15;
    static constexpr int kNewcomerText = 508;
    static constexpr int kTitleText = 15;
    static constexpr int kNoticeText = 805;
    static constexpr int kListBorderTag = 78;

    static ZyMStoneStore* create();
    bool init() override;

    // Set by every opener: back and home then take the controller's own way.
    void setInNavigation(bool on) { m_inNavigation = on; }
    bool isInNavigation() const { return m_inNavigation; }

    void onEnter() override;
    void onExit() override;
    void popOperationInRootLayerNotify() override;
    int handleHomeMenuEvent() override;
    int handlePopMenuEvent() override;

    // The month card's countdown, every second while entered; `elapsed` 0 is the first refresh.
    void updateMonthCardTime(float elapsed);
    // The product list arrived (an integer 1) or not.
    void requestStoneListCallback(engine::Object* answer);
    // A product tapped, and the month-card button.
    void buyCallback(engine::Object* product);
    void buyMonthCallback(engine::Object* product);
    // Token refresh for the product; then the payment.
    void buyConfirmCallback(engine::Object* product);
    void qiHu360Buy(engine::Object* answer);

    // The role's order id of length n: time, random characters, "-", role id; see the .cpp.
    static std::string generateOrderID(int n);
    // The amount the channel is asked for, in whole hundredths of the price, rounded.
    static int paymentAmount(double price);
    // The price a cell shows: the whole part.
    static int shownPrice(double price);
    // The day count last shown, one for the whole program.
    static int lastShownDays() { return sm_lastShownDays; }

    ZyButton* getMonthCardButton() const { return m_monthButton; }
    ZyLabel* getCountdownLabel() const { return m_countdown; }
    ZyMStoneList* getList() const { return m_list; }
    ZyMStoneListData* getMonthCardProduct() const { return m_monthCard; }
    int getChosenIndex() const { return m_chosenIndex; }

protected:
    ZyMStoneStore() = default;

private:
    ZyLayer* waitHolder() const;

    int m_chosenIndex = 0;
    engine::RefPtr<ZyMStoneListData> m_monthCard;
    ZyButton* m_monthButton = nullptr;
    bool m_inNavigation = false;
    ZyMStoneList* m_list = nullptr;
    ZyLabel* m_countdown = nullptr;
    // The product list is awaited; its wait shows when the shop first enters.
    bool m_listAwaited = false;
    bool m_enteredOnce = false;
    static int sm_lastShownDays;
};
