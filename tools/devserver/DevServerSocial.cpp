// The bundled server's friend, mail and notice actions, answered from the world's "social" part
// and kept per account for the run.
#include <json/json.h>

#include <string>

#include "DevServer.h"

namespace devserver {

std::vector<DevServer::Route> DevServer::socialRoutes() {
    const Access account = Access::kAccount;
    return {
        {"activity.getNotice", Access::kOpen, &DevServer::notices},
        {"friend.getList", account, &DevServer::friends},
        {"friend.getApply", account, &DevServer::applicants},
        {"friend.recommend", account, &DevServer::recommended},
        {"friend.sendRequest", account, &DevServer::friendRequest},
        {"friend.del", account, &DevServer::friendRequest},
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

Json::Value DevServer::friends(const Call&) {
    Json::Value body;
    body["friend_list"] = world()["social"]["friends"];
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

// Asking someone to be a friend, or ending a friendship.
Json::Value DevServer::friendRequest(const Call& call) {
    if (fieldText(call.request, "friend_id").empty()) return refuse("no such player", 31);
    return ok(Json::Value());
}

Json::Value DevServer::processRequest(const Call& call) {
    const std::string id = fieldText(call.request, "request_id");
    Json::Value kept(Json::arrayValue);
    bool found = false;
    for (const Json::Value& person : call.state->applicants) {
        if (!found && fieldText(person, "role_id") == id) {
            found = true;
            continue;
        }
        kept.append(person);
    }
    if (!found) return refuse("no such application", 34);
    call.state->applicants = kept;
    Json::Value body;
    body["request_id"] = id;
    body["request_result"] = fieldInt(call.request, "request_result");
    return ok(body);
}

// By id ("friend.searchID") or by id or name ("user.search"), among everyone the world knows.
Json::Value DevServer::search(const Call& call) {
    const bool byId = call.action == "friend.searchID";
    const std::string wanted = fieldText(call.request, byId ? "search_id" : "keyword");
    Json::Value found(Json::arrayValue);
    for (const char* list : {"friends", "applicants", "recommend"})
        for (const Json::Value& person : world()["social"][list])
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
    body["email_list"] = call.state->mails;
    return ok(body);
}

Json::Value DevServer::readMail(const Call& call) {
    const std::string id = fieldText(call.request, "email_id");
    Json::Value& mails = call.state->mails;
    if (!mails.isMember(id)) return refuse("no such mail", 40);
    mails[id]["is_read"] = 1;
    Json::Value body;
    body["email_list"][id] = mails[id];
    body["is_read"] = 1;
    return ok(body);
}

Json::Value DevServer::deleteMail(const Call& call) {
    const std::string id = fieldText(call.request, "email_id");
    Json::Value& mails = call.state->mails;
    if (fieldInt(call.request, "isAllDelete") == 1)
        mails = Json::Value(Json::objectValue);
    else if (mails.isMember(id))
        mails.removeMember(id);
    Json::Value body;
    body["email_list"] = mails;
    return ok(body);
}

}  // namespace devserver
