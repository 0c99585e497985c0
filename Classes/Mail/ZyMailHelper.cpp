// The local mail store.
#include "Mail/ZyMailHelper.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Mail/ZyMailDataIndex.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"

namespace {
// In order: data, index, temporary data, temporary index. The path of the mail file is built from
// kMailFileName and not from these names.
std::string sm_fileNames[4];

// JsonCpp reads whole numbers as integers whatever their size; a mail id is one that fits.
bool isJsonInteger(const Json::Value& value) {
    // Both tests are needed: 3000000000 has an integer type but does not fit an int, while 5.0
    // passes isInt although its type is real.
    return (value.type() == Json::intValue || value.type() == Json::uintValue) && value.isInt();
}

// The stored mails: the members that are mail objects.
template <class Visit>
void forEachMail(const Json::Value& list, Visit visit) {
    // The null value of a store that was never read ends here, so the callers see no mails and
    // need no test of their own.
    if (!list.isObject()) return;
    for (Json::Value::const_iterator it = list.begin(); it != list.end(); ++it)
        if (it->isObject()) visit(*it);
}
}  // namespace

const char* const ZyMailHelper::kMailFileName = "normalMail";

// The count starts from the file. If the role id is not known yet there is no path, and the count
// is 0.
ZyMailHelper::ZyMailHelper() { initNewMailCounts(); }

void ZyMailHelper::setFileName(const std::string& data, const std::string& index,
                               const std::string& dataTemp, const std::string& indexTemp) {
    sm_fileNames[0] = data;
    sm_fileNames[1] = index;
    sm_fileNames[2] = dataTemp;
    sm_fileNames[3] = indexTemp;
}

const std::string& ZyMailHelper::getDataFileName() { return sm_fileNames[0]; }

std::string ZyMailHelper::getMailFilePath() {
    ZyPlayerData* player = ZyGameContext::current()->getPlayerData();
    engine::String* roleId = player ? player->getRoleId() : nullptr;
    // Before the player's record arrives there is no store yet, which is no fault.
    if (!roleId) return std::string();
    const std::string path = roleFilePath("", roleId->getString(), "_");
    // The flag limits the message to one per helper, as this path is asked for at each read and
    // write.
    if (path.empty() && !m_roleRefusalLogged) {
        m_roleRefusalLogged = true;
        engine::log("ZyMailHelper: the role id is not a plain number; no mail file is kept");
    }
    return path;
}

std::string ZyMailHelper::getMailFile() {
    const std::string prefix = getMailFilePath();
    // An empty prefix stays empty, so the bare file name is never used without a role in front of
    // it.
    return prefix.empty() ? prefix : prefix + kMailFileName;
}

void ZyMailHelper::initLastJsonValue(const std::string& path, Json::Value& value) const {
    // Reset first, so with an empty path the caller gets null and not what the value held before.
    value = Json::Value();
    if (!path.empty()) readJsonFile(path, value);
}

bool ZyMailHelper::write(const Json::Value& list, const char* function, int line) {
    const std::string path = getMailFile();
    // No path is an ordinary refusal and raises no assertion. A failed write does, reported with
    // the function and line that the caller passed in.
    if (path.empty()) return false;
    if (engine::FileUtils::writeFileAtomically(path, zycache::styledText(list))) return true;
    ZyAssertFailed(__FILE__, function, line);
    return false;
}

int ZyMailHelper::initNewMailCounts() {
    // Counted from zero each time, so repeated calls do not add up. A mail without "is_read"
    // converts to 0 and counts as unread.
    m_unread = 0;
    Json::Value stored;
    initLastJsonValue(getMailFile(), stored);
    std::stringstream ss;
    forEachMail(stored, [&](const Json::Value& mail) {
        if (convertValueToInt(ss, jsonMember(mail, "is_read")) == 0) ++m_unread;
    });
    return m_unread;
}

// Merges the server's list into the store. With 3 and 7 stored and 3, 7 and 9 in the answer, only
// 9 is new: m_unread rises by one and the answer's list replaces the file. The first two results
// are always 0; the third is the running total, or 0 when there is no mail file.
void ZyMailHelper::addMailData(const Json::Value& answer, int& first, int& second, int& unread,
                               engine::Array* ids) {
    first = second = unread = 0;
    const std::string path = getMailFile();
    if (path.empty()) return;
    Json::Value stored;
    initLastJsonValue(path, stored);
    // One pass over the stored mails, one over the answer's: the stored ids are sorted once and
    // each answer id is looked up in them.
    std::stringstream ss;
    std::vector<int> storedIds;
    storedIds.reserve(stored.size());
    forEachMail(stored, [&](const Json::Value& mail) {
        storedIds.push_back(convertValueToInt(ss, jsonMember(mail, "mail_id")));
    });
    std::sort(storedIds.begin(), storedIds.end());
    const Json::Value& list = jsonMember(answer, "email_list");
    bool newMail = false;
    for (Json::Value::const_iterator it = list.begin(); it != list.end(); ++it) {
        const Json::Value& id = jsonMember(*it, "mail_id");
        // An entry without a usable id is neither reported nor counted, but it stays in the list
        // that is written below.
        if (!isJsonInteger(id)) continue;
        // The caller's array receives every usable id, whether new or already stored.
        if (ids) ids->addObject(engine::Integer::create(id.asInt()));
        if (!std::binary_search(storedIds.begin(), storedIds.end(), id.asInt())) {
            ++m_unread;
            newMail = true;
        }
    }
    // The size test catches mails that went without a new one coming, such as three stored and two
    // in the answer. With the same ids and the same size the file stays as it is, along with the
    // read marks set by updataMailReaded.
    if (newMail || list.size() != stored.size()) write(list, __func__, __LINE__);
    engine::log("newNormal = %d", m_unread);
    unread = m_unread;
}

bool ZyMailHelper::isMailExist(const Json::Value& list, int mailId) {
    std::stringstream ss;
    bool found = false;
    forEachMail(list, [&](const Json::Value& mail) {
        // Once found is true the later mails are still visited, but their ids are no longer
        // converted.
        found = found || convertValueToInt(ss, jsonMember(mail, "mail_id")) == mailId;
    });
    return found;
}

bool ZyMailHelper::updataMailReaded(int mailId) {
    Json::Value stored;
    initLastJsonValue(getMailFile(), stored);
    const std::string name = ZySafeFormat("%d", mailId);
    // Looks the mail up by its key, so the list must be an object whose member names are the ids
    // in decimal, such as "42".
    const Json::Value* mail =
        stored.isObject() ? stored.find(name.data(), name.data() + name.size()) : nullptr;
    std::stringstream ss;
    // A mail that is missing or already marked changes nothing, so marking the same mail twice
    // lowers the count only once.
    if (!mail || !mail->isObject() || convertValueToInt(ss, jsonMember(*mail, "is_read")) != 0)
        return false;
    stored[name]["is_read"] = 1;
    if (!write(stored, __func__, __LINE__)) return false;
    // Lowered only after the file has been written, so a failed write leaves the count matching
    // the stored marks. The floor keeps it from going below zero.
    m_unread = std::max(0, m_unread - 1);
    return true;
}

// Each call reads the file and makes new records, in the order of the JSON members; setting a flag
// on a record does not reach the store. The array is never null, even without a mail file.
engine::Array* ZyMailHelper::getMailData() {
    engine::Array* mails = engine::Array::create();
    Json::Value stored;
    initLastJsonValue(getMailFile(), stored);
    forEachMail(stored, [&](const Json::Value& json) {
        ZyMailDataIndex* mail = ZyMailDataIndex::create();
        mail->loadData(json);
        mails->addObject(mail);
    });
    return mails;
}
