// The compact friend card of the result screen's helper dialog: the leader pet's head, the
// nickname and the role level, laid out from "friendinfoinPopMenu.ccbi".
#pragma once

#include "Global/UI/ZyNode.h"
#include "engine/base/Object.h"

class ZyButton;
class ZyFriendData;
class ZyLabel;

class ZyFriendCellinPopMenu : public ZyNode {
public:
    // Tags in the layout.
    static constexpr int kHeadButtonTag = 10;
    static constexpr int kNickNameTag = 11;
    static constexpr int kLevelTag = 12;
    static constexpr int kThirdLabelTag = 13;
    static constexpr int kSizeTag = 14;

    // None when the layout cannot be read.
    static ZyFriendCellinPopMenu* create();
    ~ZyFriendCellinPopMenu() override;

    // Shows the record's leader pet, nickname and level; nothing for no record.
    void setFriendData(ZyFriendData* friendData);
    ZyFriendData* getFriendData() const { return m_friend; }

    ZyButton* getHeadButton() const { return m_head; }
    ZyLabel* getNickNameLabel() const { return m_nickName; }
    ZyLabel* getLevelLabel() const { return m_level; }
    ZyLabel* getThirdLabel() const { return m_third; }

protected:
    ZyFriendCellinPopMenu() = default;

private:
    bool initFromLayout();
    void updateUI();

    // Held, so the card never points at a record the helper list has since dropped.
    engine::RefPtr<ZyFriendData> m_friend;
    ZyButton* m_head = nullptr;  // in the layout
    engine::Point m_headRest;
    ZyLabel* m_nickName = nullptr;     // in the layout
    ZyLabel* m_level = nullptr;        // in the layout
    ZyLabel* m_third = nullptr;        // in the layout
    engine::Node* m_layout = nullptr;  // a child
};
