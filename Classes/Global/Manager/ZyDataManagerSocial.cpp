// The data manager's social, mail and notice actions: friends and applicants, role search, the
// mail box, the applicant badge and the scrolling notice strip.
#include <cstdint>
#include <sstream>

#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyRequestUrls.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyNumbers.h"
#include "Mail/ZyMailDataIndex.h"
#include "Mail/ZyMailHelper.h"
#include "engine/platform/Clock.h"

namespace {
// Marks which kind of answer filled m_socialList, since friends, applicants and search results all
// share that one list. answerProcessFriendRequest checks the mark before it removes an entry, so
// if the list has been refilled with friends in the meantime, they stay.
enum SocialKind { kKindSearch = 1, kKindFriend = 2, kKindApplicant = 3 };

int64_t localSeconds() { return engine::Clock::getInstance()->wallSeconds(); }
// A non-zero result for callbacks that need to know about success and nothing more.
engine::Integer* one() { return engine::Integer::create(1); }
}  // namespace

// Builds the body in two layers: the basic values first, then the caller's fields on top, so a
// field with the same key as a basic value replaces it. The handler receives the answer.
void ZyDataManager::sendBasic(const char* urlFormat, AnswerHandler handler,
                              const Json::Value& fields) {
    Json::Value request(Json::objectValue);
    addBasicRequestValue(request);
    // With null fields the basic values go out alone. The check also keeps getMemberNames away
    // from arrays and plain values, which have no member names.
    if (fields.isObject())
        for (const std::string& key : fields.getMemberNames()) request[key] = fields[key];
    sendHTTPRequest(request, urlFormat, handler);
}

// Replaces the content of the shared list, so the last answer to arrive decides what it shows.
void ZyDataManager::fillSocialList(const Json::Value& list, int kind) {
    // Emptied before the array check: an answer without a proper list leaves no people, not those
    // of the previous request.
    m_socialList->removeAllObjects();
    if (!list.isArray()) return;
    for (const Json::Value& entry : list) {
        ZyFriendData* person = ZyFriendData::create();
        person->loadData(entry);
        person->setListKind(kind);
        m_socialList->addObject(person);
    }
}

void ZyDataManager::requestFriendList() {
    sendBasic(kFriendListRequest, &ZyDataManager::answerFriendList);
}
void ZyDataManager::requestFriendApply() {
    sendBasic(kFriendApplyRequest, &ZyDataManager::answerFriendApply);
}
void ZyDataManager::requestRecommendFriend() {
    sendBasic(kRecommendFriendRequest, &ZyDataManager::answerRecommendFriend);
}

// A null friendId stands for the id kept in m_lastSearchedId. An empty string is not null and is
// sent as it is.
void ZyDataManager::requestAddFriend(const std::string* friendId) {
    Json::Value fields;
    fields["friend_id"] = friendId ? *friendId : m_lastSearchedId;
    sendBasic(kAddFriendRequest, &ZyDataManager::answerAddFriend, fields);
}

void ZyDataManager::acceptOrIgnoreFriendRequest(const std::string& requestId, int result) {
    Json::Value fields;
    fields["request_id"] = requestId;
    fields["request_result"] = result;
    sendBasic(kAcceptOrIgnoreFriendRequest, &ZyDataManager::answerProcessFriendRequest, fields);
}

void ZyDataManager::deleteFriendRequest(const std::string& friendId) {
    Json::Value fields;
    fields["friend_id"] = friendId;
    sendBasic(kDeleteFriendRequest, &ZyDataManager::answerDeleteFriend, fields);
}

void ZyDataManager::requestSearchID(const std::string& roleId) {
    // The same id as last time answers at once.
    if (roleId == m_lastSearchedId) {
        // The callback is run from here without a request, so a caller has to register it before
        // calling.
        runCallback(one(), kEventSearchID);
        return;
    }
    Json::Value fields;
    fields["search_id"] = roleId;
    sendBasic(kSearchIDRequest, &ZyDataManager::answerSearchID, fields);
}

void ZyDataManager::requestSearchRole(const std::string& searchType, const std::string& keyword) {
    Json::Value fields;
    fields["search_type"] = searchType;
    fields["keyword"] = keyword;
    sendBasic(kSearchRoleRequest, &ZyDataManager::answerSearchRole, fields);
}

// The pattern of the list answers: a refusal clears the waiting callback and leaves the list
// untouched; a success fills the list first and runs the callback after, so the callback can read
// the new entries.
void ZyDataManager::answerFriendList(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventFriendList);
    fillSocialList(jsonMember(*answer, "friend_list"), kKindFriend);
    runCallback(one(), kEventFriendList);
}

void ZyDataManager::answerFriendApply(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventFriendApply);
    fillSocialList(jsonMember(*answer, "role_info"), kKindApplicant);
    runCallback(one(), kEventFriendApply);
}

void ZyDataManager::answerRecommendFriend(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventRecommendFriend);
    // Recommended people get the same kind as search results, so code that reads the kind can't
    // tell the two apart.
    fillSocialList(jsonMember(*answer, "recommend_list"), kKindSearch);
    runCallback(one(), kEventRecommendFriend);
}

void ZyDataManager::answerSearchID(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventSearchID);
    fillSocialList(jsonMember(*answer, "role_info"), kKindSearch);
    runCallback(one(), kEventSearchID);
}

void ZyDataManager::answerSearchRole(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventSearchRole);
    fillSocialList(jsonMember(*answer, "search_list"), kKindSearch);
    runCallback(one(), kEventSearchRole);
}

void ZyDataManager::answerAddFriend(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventAddFriend);
    runCallback(one(), kEventAddFriend);
}

void ZyDataManager::answerDeleteFriend(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventDeleteFriend);
    runCallback(one(), kEventDeleteFriend);
}

// Brings the local state in line with the server's decision: the applicant leaves the list, an
// accepted one raises the number of friends, and the count of open requests falls either way.
void ZyDataManager::answerProcessFriendRequest(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventProcessFriendRequest);
    std::stringstream ss;
    engine::String* requestId = convertValueToStr(ss, jsonMember(*answer, "request_id"));
    const std::string id = requestId ? requestId->getString() : std::string();
    // The answer's request_id is compared with the applicant's role id. If the list now holds
    // something else, nothing matches and only the counts change.
    for (unsigned i = 0; i < m_socialList->count(); ++i) {
        auto* person = dynamic_cast<ZyFriendData*>(m_socialList->objectAtIndex(i));
        if (person && person->getListKind() == kKindApplicant && person->getRoleId() &&
            person->getRoleId()->getString() == id) {
            m_socialList->removeObjectAtIndex(i);
            // Stopping here matters: the removal shifts the later entries down by one, so going on
            // with i + 1 would skip an entry.
            break;
        }
    }
    // A request_result of 1 is the accepted case; other values leave the number of friends alone.
    if (m_playerData && convertValueToInt(ss, jsonMember(*answer, "request_result")) == 1)
        m_playerData->setHasFriendsNum(ZyClampToInt(int64_t(m_playerData->getHasFriendsNum()) + 1));
    // Both counts come from the server: counted in 64 bits.
    m_friendApplyCount = ZyClampToInt(int64_t(m_friendApplyCount) - 1);
    // Comes after the new count is stored, so that the refresh can show it.
    ZyUiPort::current()->updateNotifications(0);
    runCallback(one(), kEventProcessFriendRequest);
}

// Notifications and notices.

void ZyDataManager::requestNotification() {
    sendBasic(kNotificationRequest, &ZyDataManager::answerNotification);
}

// There is no event to run or clear here: the count is stored and the interface is told directly.
// A refused answer keeps the old count.
void ZyDataManager::answerNotification(const Json::Value* answer) {
    if (!checkResult(*answer)) return;
    std::stringstream ss;
    m_friendApplyCount = convertValueToInt(ss, jsonMember(*answer, "apply_count"));
    ZyUiPort::current()->updateNotifications(0);
}

void ZyDataManager::requestGetNotice() {
    // No notice is fetched during the tutorial, so the strip can't be opened over it by this
    // answer.
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) return;
    // Built by hand and not through sendBasic: this request carries the time alone, as a decimal
    // string, without the basic values.
    Json::Value request(Json::objectValue);
    request["time"] = std::to_string(localSeconds());
    sendHTTPRequest(request, kNoticeInfoRequest, &ZyDataManager::answerGetNotice);
}

void ZyDataManager::answerGetNotice(const Json::Value* answer) {
    if (!checkResult(*answer)) return;
    m_noticeData->loadData(*answer);
    // With no server notices the client's own message, if there is one, stays in place.
    if (m_noticeData->getNotices().empty()) return;
    // Server notices take over the strip, so the client's message is dropped before the strip is
    // shown.
    m_noticeData->setClientMessage(std::string());
    ZyUiPort::current()->showNoticeStrip();
}

// Sets or, with an empty text, withdraws the client's own line in the notice strip. While server
// notices are loaded a new text is discarded, not queued, so a caller who still wants it shown
// must set it again later.
void ZyDataManager::setClientNoticeData(const std::string& text) {
    const bool serverNotices = !m_noticeData->getNotices().empty();
    if (text.empty()) {
        m_noticeData->setClientMessage(std::string());
        // The strip is shared, so withdrawing the client's text closes it only when no server
        // notices need it.
        if (!serverNotices) ZyUiPort::current()->removeNoticeStrip();
        return;
    }
    // Server notices go first.
    if (serverNotices) return;
    m_noticeData->setClientMessage(text);
    ZyUiPort::current()->showNoticeStrip();
}

// Mail.

void ZyDataManager::requestMailBox() { sendBasic(kMailBoxRequest, &ZyDataManager::answerMailBox); }

void ZyDataManager::requestReceiveMails(int mailId) {
    Json::Value fields;
    fields["email_id"] = mailId;
    sendBasic(kMailConfirmRequest, &ZyDataManager::answerReceiveMails, fields);
}

// The id travels as a string here, while requestReceiveMails sends it as a number; keep each form
// when changing either request.
void ZyDataManager::getMailDeleteRequest(int mailId, int all) {
    Json::Value fields;
    fields["email_id"] = std::to_string(mailId);
    fields["isAllDelete"] = all;
    sendBasic(kGetMailDeleteRequest, &ZyDataManager::answerDeleteMail, fields);
}

// Shared by the mail box and delete answers, so both update the stored mails in the same way.
void ZyDataManager::mergeMails(const Json::Value& answer) {
    ZyMailHelper* mail = ZyMailHelper::sharedInstance();
    // The file names are set on the shared helper before the data is added, because the helper is
    // a single instance and addMailData is given no names of its own.
    mail->setFileName("normalMail", "normalMailInde", "normalMailTemp", "normalMailIndexTemp");
    // The call needs three counters, but their values are not used afterwards.
    int counts[3] = {};
    mail->addMailData(answer, counts[0], counts[1], counts[2], nullptr);
}

void ZyDataManager::answerMailBox(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventMailBox);
    mergeMails(*answer);
    runCallback(one(), kEventMailBox);
}

void ZyDataManager::answerDeleteMail(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventDeleteMail);
    mergeMails(*answer);
    runCallback(one(), kEventDeleteMail);
}

// Passes the mail itself to the callback, not a plain success number.
void ZyDataManager::answerReceiveMails(const Json::Value* answer) {
    if (!checkResult(*answer)) return clearCallback(kEventReceiveMail);
    std::stringstream ss;
    ZyMailDataIndex* mail = ZyMailDataIndex::create();
    // The one mail, given itself or under its id.
    const Json::Value& list = jsonMember(*answer, "email_list");
    // This local pointer hides the one() helper within the method. It points into the answer, so
    // nothing is copied and it is valid as long as the answer is.
    const Json::Value* one = &list;
    // A mail has its own mail_id; a wrapper has a single member named by the id. So {"mail_id": 7,
    // ...} is used directly, while {"7": {...}} is unwrapped to the inner object.
    if (list.isObject() && !jsonHasMember(list, "mail_id") && list.size() == 1) {
        const Json::Value& only = jsonMember(list, list.getMemberNames().front().c_str());
        if (only.isObject()) one = &only;
    }
    mail->loadData(*one);
    // The mail keeps its own read mark; the answer's says whether the server had it unread until
    // now, which decides whether its attachment is due. Without one nothing is due.
    if (jsonHasMember(*answer, "is_read"))
        mail->setReadBefore(convertValueToInt(ss, jsonMember(*answer, "is_read")));
    runCallback(mail, kEventReceiveMail);
}
