// The row of a person (stand-in: the record, the button calls and the request states).
#pragma once

#include "Global/Data/ZyFriendData.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNode.h"
#include "engine/base/Selector.h"

// FIXME: replaced by the person row laid out from "friendlistViewCell.ccbi" (the leader's head,
// nickname, level, last login, help-type marks, the main button or the accept and refuse pair)
// that the helper choice builds. The stand-in holds the record, keeps the calls its buttons would
// make and the caption states the friend screens set.
class ZyFriendListViewCell : public ZyNode {
public:
    static constexpr int kListSearch = 1;
    static constexpr int kListFriends = 2;
    static constexpr int kListApplications = 3;

    static ZyFriendListViewCell* create() {
        auto* cell = new ZyFriendListViewCell();
        return engine::finishCreate(cell, cell->init());
    }

    void setFriendData(ZyFriendData* record) { m_friend = record; }
    ZyFriendData* getFriendData() const { return m_friend; }
    void setBattleButtonCallBack(engine::Object* target, engine::ObjectSelector selector,
                                 engine::Object* parameter, engine::Object* secondTarget,
                                 engine::ObjectSelector secondSelector,
                                 engine::Object* secondParameter) {
        m_main = Call{target, selector, parameter};
        m_second = Call{secondTarget, secondSelector, secondParameter};
    }
    void setPetHeadButtonCallback(engine::Object* target, engine::ObjectSelector selector,
                                  engine::Object* parameter) {
        m_head = Call{target, selector, parameter};
    }
    void setHasSentRequest() { m_requestSent = true; }
    // The already-a-friend text, made once.
    void setIsFriend() {
        if (!m_friendLabel) {
            m_friendLabel = ZyLabel::create("", "JLinXin.ttf", 24);
            addChild(m_friendLabel);
        }
    }
    bool hasSentRequest() const { return m_requestSent; }
    ZyLabel* getFriendLabel() const { return m_friendLabel; }

    // What a tap on the main (accept) button, the refuse button and the head would run.
    void pressMain() { m_main.run(); }
    void pressSecond() { m_second.run(); }
    void pressHead() { m_head.run(); }

protected:
    ZyFriendListViewCell() = default;

private:
    struct Call {
        engine::Object* target = nullptr;
        engine::ObjectSelector selector = nullptr;
        engine::Object* parameter = nullptr;
        void run() const {
            if (target && selector) (target->*selector)(parameter);
        }
    };
    engine::RefPtr<ZyFriendData> m_friend;
    Call m_main, m_second, m_head;
    bool m_requestSent = false;
    ZyLabel* m_friendLabel = nullptr;
};
