// Mails for the mail tests: mail objects as the server lists them and the role's mail file.
#pragma once

#include <json/json.h>

#include <fstream>
#include <string>

#include "Global/Utils/CommonFunctions.h"

namespace testmail {

// One mail of an "email_list"; the system sends it unless told otherwise.
inline Json::Value mail(int id, bool read, const std::string& title = "Mail",
                        const std::string& content = "Hello", int sender = 1000) {
    Json::Value m;
    m["mail_id"] = id;
    m["mail_title"] = title;
    m["mail_content"] = content;
    m["mail_type"] = "normal";
    m["mail_sender"] = sender;
    m["mail_time"] = 1767600000 + id;
    m["is_read"] = read ? 1 : 0;
    m["mail_attach_list"] = Json::Value();
    return m;
}

// `unread` unread mails with the ids first, first + 1, ..., then `read` read ones.
inline Json::Value mailList(int unread, int read = 0, int first = 1) {
    Json::Value list(Json::objectValue);
    for (int i = 0; i < unread + read; ++i)
        list[std::to_string(first + i)] = mail(first + i, i >= unread);
    return list;
}

// The list as the role's mail file in the document directory.
inline void writeMailFile(const std::string& roleId, const Json::Value& list) {
    std::ofstream(getDocumentPath() + roleId + "_normalMail") << list.toStyledString();
}

}  // namespace testmail
