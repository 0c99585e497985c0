// The rows of the mail list, one kind per mail kind, and the base the friend-list row builds on:
// the sender's head (or the system picture), title, the start of the text, the time and a view
// button.
#pragma once

#include <string>

#include "Global/UI/ZyNode.h"
#include "engine/base/Array.h"
#include "engine/base/Selector.h"

class ZyButton;
class ZyLabel;
class ZyMailDataIndex;
class ZyPetHeaderCellInList;
class ZySprite;

class ZyMailItem : public ZyNode {
public:
    // The shown part of a mail's text, in characters.
    static constexpr int kContentCharacters = 15;

    ~ZyMailItem() override;

    // Holds the mail and shows it: the system picture for the system's mails, else the head and
    // level; the read mark, title, shortened text and how long ago it came.
    virtual void parseMailData(ZyMailDataIndex* mail);
    virtual void parseMailButton(ZyMailDataIndex* mail);
    // The view button's click callback and the object handed to it (not held).
    virtual void setMailButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                                         engine::Object* parameter);
    // Places the parts by the border's and the head cell's sizes.
    virtual void layout();
    // The head cell's tap and hold.
    virtual void setPetHeadButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                                            engine::Object* parameter);
    virtual void setReaded(bool read);

    void setPetLeaderHead(int looks, int property, int subProperty, int plus);
    // The head cell's sort text "Lv.%d".
    void setPetLeaderLevel(int level);
    void setSenderName(const std::string& name);
    // "Lv.%d".
    void setSenderLevel(int level);
    void setSendTime(const std::string& text);
    // The first kContentCharacters characters (UTF-8) of the text, or all of a shorter one.
    void setContent(const std::string& text);
    void showSenderLevel(bool show);
    void showSendTime(bool show);
    void showViewBtn(bool show);

    ZyMailDataIndex* getMail() const { return m_mail; }
    bool isReaded() const { return m_read; }
    const std::string& getShortContent() const { return m_shortContent; }
    ZyPetHeaderCellInList* getHeadCell() const { return m_head; }
    ZySprite* getSystemPicture() const { return m_systemPicture; }
    ZySprite* getBorder() const { return m_border; }
    ZyLabel* getTitleLabel() const { return m_title; }
    ZyLabel* getLevelLabel() const { return m_level; }
    ZyLabel* getTimeLabel() const { return m_time; }
    ZyLabel* getContentLabel() const { return m_content; }
    ZyButton* getViewButton() const { return m_viewButton; }

protected:
    ZyMailItem();
    bool init() override;
    // The border's size and the head cell's.
    engine::Size borderSize() const;
    engine::Size headSize() const;

private:
    engine::RefPtr<ZyMailDataIndex> m_mail;
    ZyPetHeaderCellInList* m_head = nullptr;
    ZySprite* m_systemPicture = nullptr;
    ZyLabel* m_title = nullptr;
    ZyLabel* m_level = nullptr;
    ZyLabel* m_time = nullptr;
    ZyLabel* m_content = nullptr;
    std::string m_shortContent;
    bool m_read = false;
    ZySprite* m_border = nullptr;
    ZyButton* m_viewButton = nullptr;
};

// The normal mail's row: a "new" mark that blinks while the mail is unread.
class ZyMailNormalItem : public ZyMailItem {
public:
    static ZyMailNormalItem* create();

    void parseMailData(ZyMailDataIndex* mail) override;
    void layout() override;
    void setReaded(bool read) override;

    ZySprite* getNewMark() const { return m_newMark; }
    // Buttons and captions a kind may add; none here.
    engine::Array* getExtraButtons() const { return m_extraButtons; }
    engine::Array* getExtraLabels() const { return m_extraLabels; }

protected:
    ZyMailNormalItem() = default;
    bool init() override;

private:
    ZySprite* m_newMark = nullptr;
    engine::RefPtr<engine::Array> m_extraButtons = engine::Array::create();
    engine::RefPtr<engine::Array> m_extraLabels = engine::Array::create();
};

// The gift mail's row: a claim button and the gift's text, which this store never has (the mail
// file keeps no body of a gift beyond its mail), so the text stays empty and the gift unclaimed
// until the mail is read.
class ZyMailGiftItem : public ZyMailItem {
public:
    static ZyMailGiftItem* create();

    void parseMailButton(ZyMailDataIndex* mail) override;
    // The claim button too, with the row as its object when no parameter is given.
    void setMailButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                                 engine::Object* parameter) override;
    void layout() override;
    // Read means claimed: the claim button greyed with its claimed caption.
    void setReaded(bool read) override;

    ZyButton* getClaimButton() const { return m_claimButton; }
    ZyLabel* getGiftLabel() const { return m_giftText; }

protected:
    ZyMailGiftItem() = default;
    bool init() override;

private:
    ZyButton* m_claimButton = nullptr;
    ZyLabel* m_giftText = nullptr;
};

// The friend-application mail's row: accept and refuse buttons.
class ZyMailFriendRequestItem : public ZyMailItem {
public:
    static ZyMailFriendRequestItem* create();

    void layout() override;

    ZyButton* getFirstButton() const { return m_first; }
    ZyButton* getSecondButton() const { return m_second; }

protected:
    ZyMailFriendRequestItem() = default;
    bool init() override;

private:
    ZyButton* m_first = nullptr;
    ZyButton* m_second = nullptr;
};

// The event mail's row shows nothing of its mail.
class ZyMailEventItem : public ZyMailItem {
public:
    static ZyMailEventItem* create();

    void parseMailData(ZyMailDataIndex* /*mail*/) override {}
    void parseMailButton(ZyMailDataIndex* /*mail*/) override {}
    void layout() override {}

protected:
    ZyMailEventItem() = default;
};
