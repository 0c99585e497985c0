// The local mail store (stand-in: the ids of the mails it was given and the unread-mail count).
#pragma once

#include <json/value.h>

#include <set>
#include <string>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

// FIXME: replaced by the local mail store that keeps the role's mails in its styled JSON file
// (whose name joins the role id, digits only, to "_normalMail") with read marks and
// attachments. The stand-in keeps the ids it was given and an unread count raised by each new
// one; the game menu's badge asks for that count.
class ZyMailHelper : public engine::Object, public ZySingleton<ZyMailHelper> {
public:
    void setFileName(const std::string& data, const std::string& index, const std::string& dataTemp,
                     const std::string& indexTemp) {
        m_fileNames = data + "," + index + "," + dataTemp + "," + indexTemp;
    }
    const std::string& getFileNames() const { return m_fileNames; }

    // Merges "email_list": each mail whose integer "mail_id" is new raises `unread` and the
    // unread count; its id goes into `ids`. The first two counts are always 0.
    void addMailData(const Json::Value& answer, int& first, int& second, int& unread,
                     engine::Array* ids);
    // The unread mails of the local mail file (0 without one).
    int initNewMailCounts() { return m_unread; }
    void setNewMailCount(int count) { m_unread = count; }

private:
    friend class engine::Singleton<ZyMailHelper>;
    ZyMailHelper() = default;
    std::string m_fileNames;
    std::set<int> m_mails;
    int m_unread = 0;
};
