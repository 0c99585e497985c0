// The local mail store: the role's copy of the last mail list the server sent, with the read marks
// made on this device, and the unread-mail counter the badges show.
#pragma once

#include <json/value.h>

#include <string>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

// The store is one styled JSON file per role, the document directory + role id + "_" +
// "normalMail": an object of mail objects keyed by their ids in decimal. The file is named only
// for a plain role id (isPlainRoleId); for any other the store reads as empty and writes nothing.
// Every operation reads the whole file again: nothing of it is kept between calls.
class ZyMailHelper : public engine::Object, public ZySingleton<ZyMailHelper> {
public:
    static const char* const kMailFileName;  // "normalMail"

    // The four names of a byte-range layout of the store (data, index and their temporaries),
    // shared by the class; this store keeps its mails in one file and only remembers them.
    static void setFileName(const std::string& data, const std::string& index,
                            const std::string& dataTemp, const std::string& indexTemp);
    static const std::string& getDataFileName();

    // The document directory + role id + "_"; empty without a plain role id.
    std::string getMailFilePath();
    // The mail file's path; empty without a plain role id.
    std::string getMailFile();
    // Parses the file into `value`; null when it is missing or does not read as JSON.
    void initLastJsonValue(const std::string& path, Json::Value& value) const;

    // Recounts the stored mails whose "is_read" reads as 0 (missing counts as 0) and keeps that
    // as the unread counter; 0 without a file or a role.
    int initNewMailCounts();
    // The unread counter as last recounted or adjusted.
    int getUnreadCount() const { return m_unread; }

    // Merges a mail-list or delete answer: its "email_list" replaces the file when the number of
    // mails differs or a mail with a new integer "mail_id" came, so that read marks made here
    // survive an unchanged poll. Each new id raises the counter, whose value goes to `unread`;
    // every integer "mail_id" of the answer goes into `ids` (when given). `first` and `second`
    // are always 0.
    void addMailData(const Json::Value& answer, int& first, int& second, int& unread,
                     engine::Array* ids);
    // Whether a mail of the list has that "mail_id" (read leniently).
    static bool isMailExist(const Json::Value& list, int mailId);
    // Marks the stored mail read: true when it was unread and the file now says read; an id the
    // store lacks changes nothing.
    bool updataMailReaded(int mailId);
    // One ZyMailDataIndex per stored mail, in the order of their ids as texts ("100" before
    // "99"); empty without a file.
    engine::Array* getMailData();

private:
    friend class engine::Singleton<ZyMailHelper>;
    ZyMailHelper();

    bool write(const Json::Value& list, const char* function, int line);

    int m_unread = 0;
    bool m_roleRefusalLogged = false;
};
