// The broadcast notices: the server's notice texts and one client-side message.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "engine/base/Object.h"

class ZyNoticeData : public engine::Object {
public:
    static ZyNoticeData* create() {
        auto* data = new ZyNoticeData();
        return engine::finishCreate(data, true);
    }
    // Replaces the notices with "notices"[]."notice_detail" of the notices answer.
    virtual bool loadData(const Json::Value& answer);
    // Writes nothing.
    virtual bool saveData(Json::Value&) const { return true; }

    const std::vector<std::string>& getNotices() const { return m_notices; }
    void clearNotices() { m_notices.clear(); }
    const std::string& getClientMessage() const { return m_clientMessage; }
    void setClientMessage(const std::string& text) { m_clientMessage = text; }

private:
    ZyNoticeData() = default;
    std::vector<std::string> m_notices;
    std::string m_clientMessage;
};
