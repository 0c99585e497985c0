// One mail record (stand-in: its id, title, content, kind, sender, time and read mark).
#pragma once

#include <json/value.h>

#include <string>

#include "engine/base/Object.h"

// FIXME: replaced by the mail record of the mail box with its attachment.
class ZyMailDataIndex : public engine::Object {
public:
    static ZyMailDataIndex* create() {
        auto* mail = new ZyMailDataIndex();
        return engine::finishCreate(mail, true);
    }
    // One "email_list" entry.
    virtual bool loadData(const Json::Value& mail);
    int getMailId() const { return m_id; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getContent() const { return m_content; }
    const std::string& getType() const { return m_type; }
    int getSender() const { return m_sender; }
    int getTime() const { return m_time; }
    bool isRead() const { return m_read; }
    void setRead(bool read) { m_read = read; }

private:
    ZyMailDataIndex() = default;
    int m_id = 0;
    std::string m_title;
    std::string m_content;
    std::string m_type;
    int m_sender = 0;
    int m_time = 0;
    bool m_read = false;
};
