// The row of a person, laid out from "friendlistViewCell.ccbi": the leader pet's head, nickname,
// role level, last login, the help-type picture and marks, and the main button or the accept and
// refuse pair. The helper choice and the friend screens (helpers, search results, friends,
// applications) all show their people with it.
#pragma once

#include "Global/UI/ZyNode.h"
#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/base/Selector.h"

class ZyButton;
class ZyFriendData;
class ZyLabel;
class ZyPetHeaderCellInList;
class ZySprite;

class ZyFriendListViewCell : public ZyNode {
public:
    // Tags in the layout.
    static constexpr int kHeadTag = 10;
    static constexpr int kMainButtonTag = 11;
    static constexpr int kTypePictureTag = 12;
    static constexpr int kNickNameTag = 13;
    static constexpr int kLevelTag = 14;
    static constexpr int kLastLoginMarkTag = 15;
    static constexpr int kLastLoginTag = 16;
    static constexpr int kRefuseButtonTag = 110;
    static constexpr int kAcceptButtonTag = 111;
    static constexpr int kStrangerMarkTag = 112;
    static constexpr int kNoHelpMarkTag = 115;
    static constexpr int kHelpMarkTag = 116;
    // The list a record belongs to (ZyFriendData::getListKind).
    static constexpr int kListHelpers = 0;
    static constexpr int kListSearch = 1;
    static constexpr int kListFriends = 2;
    static constexpr int kListApplications = 3;
    static constexpr int kListTutorial = 4;

    // None when the layout cannot be read.
    static ZyFriendListViewCell* create();
    ~ZyFriendListViewCell() override;

    // Holds the record, so a list refilled under the row never leaves it pointing at nothing,
    // and shows it; nothing is shown for none.
    void setFriendData(ZyFriendData* record);
    ZyFriendData* getFriendData() const { return m_friend; }
    // Shows the record by its list kind, help type and the tutorial; a record without a leader pet
    // shows no head.
    void updateUI();

    // The main button runs the first call; a row with the accept and refuse pair runs the first
    // on accept and the second on refuse. Parameters are not held.
    void setBattleButtonCallBack(engine::Object* target, engine::ObjectSelector selector,
                                 engine::Object* parameter, engine::Object* secondTarget,
                                 engine::ObjectSelector secondSelector,
                                 engine::Object* secondParameter);
    // A tap and a hold on the leader's head both run the call; a row without a head fails the
    // internal check.
    void setPetHeadButtonCallback(engine::Object* target, engine::ObjectSelector selector,
                                  engine::Object* parameter);

    // The caption states of a search or recommendation row, and the application row's pair.
    void setIsNotFriend();
    void setHasSentRequest();
    void setIsFriend();
    void setIsApply();
    bool hasSentRequest() const { return m_requestSent; }

    ZyButton* getMainButton() const { return m_mainButton; }
    ZyButton* getAcceptButton() const { return m_acceptButton; }
    ZyButton* getRefuseButton() const { return m_refuseButton; }
    ZyPetHeaderCellInList* getLeaderHead() const { return m_head; }
    ZyLabel* getLevelLabel() const { return m_level; }
    ZyLabel* getNickNameLabel() const { return m_nickName; }
    ZyLabel* getLastLoginLabel() const { return m_lastLogin; }
    ZyLabel* getCaptionLabel() const { return m_caption; }
    // Made by setIsFriend; null before.
    ZyLabel* getFriendLabel() const { return m_friendLabel; }
    // The help-type picture and the marks with tags 15, 112, 115 and 116; null for another tag.
    ZySprite* getMark(int tag) const;

protected:
    ZyFriendListViewCell() = default;
    virtual bool initFromLayout();

private:
    void showByListKind();
    void showHead();
    void showHelpType();
    void setCaption(int text, const engine::Color3& color);
    void showRequestButton(int caption, const engine::Color3& color);

    bool m_requestSent = false;
    engine::RefPtr<ZyFriendData> m_friend;
    ZyButton* m_mainButton = nullptr;    // in the layout
    ZyButton* m_acceptButton = nullptr;  // in the layout
    ZyButton* m_refuseButton = nullptr;  // in the layout
    ZyPetHeaderCellInList* m_head = nullptr;
    ZyLabel* m_level = nullptr;           // in the layout
    ZyLabel* m_nickName = nullptr;        // in the layout
    ZySprite* m_lastLoginMark = nullptr;  // in the layout, tag 15
    ZySprite* m_noHelpMark = nullptr;     // tag 115
    ZySprite* m_helpMark = nullptr;       // tag 116
    ZySprite* m_typePicture = nullptr;    // tag 12
    ZySprite* m_strangerMark = nullptr;   // tag 112
    ZyLabel* m_lastLogin = nullptr;       // in the layout, tag 16
    ZyLabel* m_caption = nullptr;         // the main button's
    ZyLabel* m_friendLabel = nullptr;
    engine::Node* m_layout = nullptr;  // a child
};
