// One mail of the mail box and its attachment, read leniently from a mail object.
#pragma once

#include <json/value.h>

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Object.h"

// What a mail brings: coins, help points, magic stones and cards (ZyPetData or ZyEquipData).
class ZyMailAttach : public engine::Object {
public:
    static ZyMailAttach* create();

    // Reads a "mail_attach_list" object: the three amounts, then one card per entry of "pets",
    // its record taken from "petinfo" by position (an array) or by the card id (an object) and
    // its level from "petlevel" (0, missing or below 1 gives level 1). An entry without a card
    // record is skipped. Always true.
    virtual bool loadData(const Json::Value& json);
    // Writes nothing.
    virtual bool saveData(Json::Value& json) const;

    int getCoins() const { return m_coins; }
    int getHelpPoint() const { return m_helpPoint; }
    int getMStones() const { return m_mstones; }
    // The attached cards, owned by the attachment.
    engine::Array* getCards() const { return m_cards; }

protected:
    ZyMailAttach() = default;

private:
    int m_coins = 0;
    int m_helpPoint = 0;
    int m_mstones = 0;
    engine::RefPtr<engine::Array> m_cards = engine::Array::create();
};

// One mail; records come from the local mail store and from the answer to opening a mail.
class ZyMailDataIndex : public engine::Object {
public:
    // "mail_sender" of the mails the game itself sends.
    static constexpr int kSystemSender = 1000;
    // The read-before value of a record made from anything but an opening answer.
    static constexpr int kReadBeforeUnknown = -1;

    // The record with an empty attachment.
    static ZyMailDataIndex* create();

    // Fills the record from one mail object: texts accept a number and give "" for anything
    // else, integers accept a numeric text and give 0 for anything else; read when "is_read" is
    // exactly 1; the attachment from "mail_attach_list" unless it is null. Always true.
    virtual bool loadData(const Json::Value& json);
    // Writes nothing.
    virtual bool saveData(Json::Value& json) const;

    int getMailId() const { return m_id; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getContent() const { return m_content; }
    const std::string& getType() const { return m_type; }
    int getSender() const { return m_sender; }
    bool isSystemMail() const { return m_sender == kSystemSender; }
    int getTime() const { return m_time; }
    bool isRead() const { return m_read; }
    void setRead(bool read) { m_read = read; }
    ZyMailAttach* getAttach() const { return m_attach; }
    // The place of the mail in a byte-range store; this store keeps none, so always 0.
    int getStartPos() const { return m_startPos; }
    int getLength() const { return m_length; }
    // The answer's top-level "is_read" when the record was made from an opening answer: 0 means
    // the server held the mail unread until then, so its attachment is due now.
    int getReadBefore() const { return m_readBefore; }
    void setReadBefore(int value) { m_readBefore = value; }

protected:
    ZyMailDataIndex() = default;

private:
    int m_id = 0;
    int m_startPos = 0;
    int m_length = 0;
    bool m_read = false;
    std::string m_content;
    std::string m_title;
    std::string m_type;
    engine::RefPtr<ZyMailAttach> m_attach = ZyMailAttach::create();
    int m_sender = 0;
    int m_time = 0;
    int m_readBefore = kReadBeforeUnknown;
};
