// The local mail store and the mail record (stand-ins).
#include "Mail/ZyMailHelper.h"

#include <sstream>

#include "Global/Utils/JsonReaders.h"
#include "Mail/ZyMailDataIndex.h"

#include "Global/Utils/JsonFields.h"
#include "engine/base/Values.h"

void ZyMailHelper::addMailData(const Json::Value& answer, int& first, int& second, int& unread,
                               engine::Array* ids) {
    first = second = unread = 0;
    const Json::Value& list = jsonMember(answer, "email_list");
    if (!list.isObject()) return;
    for (const std::string& name : list.getMemberNames()) {
        const Json::Value& mail = jsonMember(list, name.c_str());
        const Json::Value& id = jsonMember(mail, "mail_id");
        if (!id.isInt()) continue;
        if (ids) ids->addObject(engine::Integer::create(id.asInt()));
        if (m_mails.insert(id.asInt()).second) ++unread;
    }
    m_unread += unread;
}

bool ZyMailDataIndex::loadData(const Json::Value& mail) {
    std::stringstream ss;
    auto text = [&ss, &mail](const char* key) {
        engine::String* value = convertValueToStr(ss, jsonMember(mail, key));
        return value ? value->getString() : std::string();
    };
    m_id = convertValueToInt(ss, jsonMember(mail, "mail_id"));
    m_title = text("mail_title");
    m_content = text("mail_content");
    m_type = text("mail_type");
    m_sender = convertValueToInt(ss, jsonMember(mail, "mail_sender"));
    m_time = convertValueToInt(ss, jsonMember(mail, "mail_time"));
    m_read = convertValueToInt(ss, jsonMember(mail, "is_read")) == 1;
    return true;
}
