// The bundled server's friend, mail and notice actions, answered from the world's "social" part
// and kept per account for the run.
#include <json/json.h>

#include <string>

#include "DevServer.h"

namespace devserver {

namespace {
// The person of the list with that role id; null when none.
const Json::Value* personIn(const Json::Value& list, const std::string& roleId) {
    // The result points into the list itself, so it is good only until that list is reassigned.
    for (const Json::Value& person : list)
        if (fieldText(person, "role_id") == roleId) return &person;
    return nullptr;
}

// The list without the person of that role id.
Json::Value without(const Json::Value& list, const std::string& roleId) {
    // Starts as an array, so dropping the last person leaves an empty list rather than null.
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& person : list)
        if (fieldText(person, "role_id") != roleId) kept.append(person);
    return kept;
}

// A world may leave an empty mail box out of the answer.
void putMails(const Json::Value& social, const Json::Value& mails, Json::Value& body) {
    // The flag counts only for an empty box, and then the "email_list" key is absent altogether.
    if (!mails.empty() || !social["omit_empty_mail_list"].asBool()) body["email_list"] = mails;
}
}  // namespace

// Both search actions lead to one handler, which tells them apart by the action's name, so
// renaming "friend.searchID" here means changing search too.
std::vector<DevServer::Route> DevServer::socialRoutes() {
    const Access account = Access::kAccount;
    return {
        {"activity.getNotice", Access::kOpen, &DevServer::notices},
        {"friend.getList", account, &DevServer::friends},
        {"friend.getApply", account, &DevServer::applicants},
        {"friend.recommend", account, &DevServer::recommended},
        {"friend.sendRequest", account, &DevServer::friendRequest},
        {"friend.del", account, &DevServer::removeFriend},
        {"friend.processRequest", account, &DevServer::processRequest},
        {"friend.searchID", account, &DevServer::search},
        {"user.search", account, &DevServer::search},
        {"user.getNotification", account, &DevServer::notification},
        {"email.getList", account, &DevServer::mails},
        {"email.getListReturn", account, &DevServer::readMail},
        {"email.email_Delete", account, &DevServer::deleteMail},
    };
}

Json::Value DevServer::notices(const Call&) {
    Json::Value body;
    body["notices"] = world()["social"]["notices"];
    return ok(body);
}

// Takes the mutex itself, and a std::mutex is not recursive, so code that already holds m_mutex
// must not call this. The mail is filed under its own "mail_id": delivering the same id again
// replaces the earlier mail, its read mark included.
bool DevServer::deliverMail(const std::string& uid, const Json::Value& mail) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Json::Value* account = accountOf(uid);
    if (!account) return false;
    stateOf(uid, *account).mails[fieldText(mail, "mail_id")] = mail;
    return true;
}

bool DevServer::withdrawMail(const std::string& uid, const std::string& mailId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Json::Value* account = accountOf(uid);
    if (!account) return false;
    // Removing an id the box does not hold changes nothing, so true says that the account exists,
    // not that a mail was there.
    stateOf(uid, *account).mails.removeMember(mailId);
    return true;
}

Json::Value DevServer::friends(const Call& call) {
    Json::Value body;
    body["friend_list"] = call.state->friends;
    return ok(body);
}

Json::Value DevServer::applicants(const Call& call) {
    Json::Value body;
    body["role_info"] = call.state->applicants;
    return ok(body);
}

Json::Value DevServer::recommended(const Call&) {
    Json::Value body;
    body["recommend_list"] = world()["social"]["recommend"];
    return ok(body);
}

// Asking someone the world knows to be a friend, once.
Json::Value DevServer::friendRequest(const Call& call) {
    const std::string id = fieldText(call.request, "friend_id");
    const Json::Value& social = world()["social"];
    // Friends count as known, so asking one of them is refused with 32 and not, as for an unknown
    // id, with 31.
    bool known = personIn(call.state->friends, id) != nullptr;
    for (const char* list : {"applicants", "recommend", "strangers"})
        known = known || personIn(social[list], id);
    if (id.empty() || !known) return refuse("no such player", 31);
    // The insert both tests and records, and it runs only for someone who is not a friend yet. A
    // first request for a stranger is recorded and answered ok; a second finds the id in the set
    // and gets 32.
    if (personIn(call.state->friends, id) || !call.state->requested.insert(id).second)
        return refuse("a request was sent already", 32);
    return ok(Json::Value());
}

Json::Value DevServer::removeFriend(const Call& call) {
    const std::string id = fieldText(call.request, "friend_id");
    if (!personIn(call.state->friends, id)) return refuse("no such friend", 31);
    call.state->friends = without(call.state->friends, id);
    // The role's count is not derived from the list, so it must be written again whenever the list
    // changes, here as in processRequest.
    call.role()["has_friends_num"] = static_cast<int>(call.state->friends.size());
    return ok(Json::Value());
}

// An accepted application joins the friends unless the list is full; either way it is gone.
Json::Value DevServer::processRequest(const Call& call) {
    const std::string id = fieldText(call.request, "request_id");
    AccountState& state = *call.state;
    // Points into state.applicants, so the entry has to be copied into the friends before that
    // list is rebuilt below.
    const Json::Value* applicant = personIn(state.applicants, id);
    if (!applicant) return refuse("no such application", 34);
    const int result = fieldInt(call.request, "request_result");
    if (result == 1) {
        // This refusal returns before the application is removed, so it stays pending and can be
        // accepted once extend has raised friendMax. A result other than 1 skips this block and
        // just drops the application.
        if (static_cast<int>(state.friends.size()) >= state.friendMax)
            return refuse("the friend list is full", 35);
        Json::Value friendEntry = *applicant;
        friendEntry["help_type"] = 1;
        state.friends.append(friendEntry);
        call.role()["has_friends_num"] = static_cast<int>(state.friends.size());
    }
    state.applicants = without(state.applicants, id);
    Json::Value body;
    body["request_id"] = id;
    body["request_result"] = result;
    return ok(body);
}

// By id ("friend.searchID") or by id or name ("user.search"), among everyone the world knows.
Json::Value DevServer::search(const Call& call) {
    // The action picks only the request field and the answer's key; the comparison below takes a
    // role id or a nickname in both cases.
    const bool byId = call.action == "friend.searchID";
    const std::string wanted = fieldText(call.request, byId ? "search_id" : "keyword");
    Json::Value found(Json::arrayValue);
    const Json::Value& social = world()["social"];
    // The account's own lists come first, then the world's. Matches are not merged, so a person
    // who stands in two lists is found twice.
    const Json::Value* lists[] = {&call.state->friends, &call.state->applicants,
                                  &social["recommend"], &social["strangers"]};
    for (const Json::Value* list : lists)
        for (const Json::Value& person : *list)
            if (fieldText(person, "role_id") == wanted ||
                fieldText(person, "role_nickname") == wanted)
                found.append(person);
    Json::Value body;
    body[byId ? "role_info" : "search_list"] = found;
    return ok(body);
}

Json::Value DevServer::notification(const Call& call) {
    Json::Value body;
    body["apply_count"] = static_cast<int>(call.state->applicants.size());
    return ok(body);
}

Json::Value DevServer::mails(const Call& call) {
    Json::Value body;
    putMails(world()["social"], call.state->mails, body);
    return ok(body);
}

Json::Value DevServer::readMail(const Call& call) {
    const std::string id = fieldText(call.request, "email_id");
    Json::Value& mails = call.state->mails;
    // Checked first because indexing a non-const Json::Value with a missing key would add an empty
    // mail under it.
    if (!mails.isMember(id)) return refuse("no such mail", 40);
    Json::Value body;
    // Whether the mail was unread until now: its attachment is due exactly then.
    body["is_read"] = fieldInt(mails[id], "is_read");
    // Set after the old mark went into the answer and before the mail is copied there. For a mail
    // marked 0, the first read answers "is_read" 0 beside a mail that already says 1; a second
    // read answers 1 in both places.
    mails[id]["is_read"] = 1;
    body["email_list"][id] = mails[id];
    return ok(body);
}

Json::Value DevServer::deleteMail(const Call& call) {
    const std::string id = fieldText(call.request, "email_id");
    Json::Value& mails = call.state->mails;
    // Deleting all takes precedence over a given "email_id". An unknown id is no error: the answer
    // is then simply the box as it stands.
    if (fieldInt(call.request, "isAllDelete") == 1)
        mails = Json::Value(Json::objectValue);
    else if (mails.isMember(id))
        mails.removeMember(id);
    Json::Value body;
    putMails(world()["social"], mails, body);
    return ok(body);
}

}  // namespace devserver
