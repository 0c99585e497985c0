// The social hub behind the game menu's friend button: friend applications, the friend list, a
// search by role id and the mail box, with the application and unread-mail badges.
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"

class ZyStoreButton;

class ZyMail : public ZyLayer, public ZyFanOutScreen {
public:
    static constexpr int kApplyBadgeTag = 407;
    static constexpr int kMailBadgeTag = 408;
    static constexpr int kPushZOrder = 5;
    // The longest search text, in bytes.
    static constexpr int kMaxSearchBytes = 128;

    static ZyMail* create();

    void onEnter() override;
    // Back with the hub alone in its stack: the home screen.
    void popOperationInRootLayerNotify() override;

    // The two badges: pending applications and unread mails.
    void updateNotification();
    void fanOutNotification(int type) override;

    // The four buttons.
    void friendApplyCallback(engine::Object* sender);
    void friendListCallback(engine::Object* sender);
    void addFriendCallback(engine::Object* sender);
    void mailBoxCallback(engine::Object* sender);
    // The search dialog's confirm, given its edit box.
    void searchConfirmCallback(engine::Object* editBox);
    // Clears the data manager's network-error cancel action: the refused search's alert button.
    void clearCancelAction(engine::Object* sender);
    // The network-error dialog's cancel during a search: closes it and clears the action.
    void searchCancelled(engine::Object* dialog);
    // The answers that push the friend screens.
    void friendApplyAnswered(engine::Object* answer);
    void friendListAnswered(engine::Object* answer);

    ZyStoreButton* getButton(int i) const { return i >= 0 && i < 4 ? m_buttons[i] : nullptr; }
    ZyStoreButton* getApplyButton() const { return m_buttons[0]; }
    ZyStoreButton* getMailButton() const { return m_buttons[3]; }

protected:
    ZyMail() = default;
    bool init() override;

private:
    ZyLayer* waitLayer();
    void push(ZyLayer* screen);

    ZyStoreButton* m_buttons[4] = {};
};
