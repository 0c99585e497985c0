// The bundled server's start-up actions, configuration tables, logins and the account's own
// actions (its player, tutorial reports, nickname, stamina and reset).
#include <json/json.h>

#include <string>

#include "DevServer.h"

namespace devserver {

namespace {
// What the client reads from "verify"."version" and which table action each version belongs to.
const std::pair<const char*, const char*> kTableVersions[] = {
    {"map_list", "map.getList"},
    {"map_conf", "map.getConf"},
    {"skill_conf", "pet.getpetskillconf"},
    {"pet_image", "pet.getpetimagelist"},
    {"pet_evolve", "pet.getPetEvolve"},
    {"pet_reinforce", "pet.getPetReinforce"},
    {"pet_extra_evolve", "pet.getPetExtraEvolve"},
    {"monster_conf", "pet.getMonsterConf"},
    {"dungeon_monster", "pet.getDungeonMonster"},
    {"pet_exp", "pet.getPetExp"},
};

// Each channel login and the field its channel's token comes in.
const std::pair<const char*, const char*> kChannelTokens[] = {
    {"user.qihuLogin", "QiHuLogin_token"},
    {"user.xiaomiLogin", "XiaoMiLogin_token"},
    {"user.oppoLogin", "OPPOLogin_token"},
    {"user.wandoujiaLogin", "WDJLogin_token"},
};

// A stamina point comes back each ten minutes.
const int64_t kPowerPeriod = 600;

// Without the spaces, tabs and line breaks at either end.
std::string trimmed(const std::string& s) {
    const char* const space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The form the client's password digest takes: 128 lower-case hexadecimal digits.
bool isDigest(const std::string& s) {
    if (s.size() != 128) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

std::vector<DevServer::Route> DevServer::loginRoutes() {
    const Access open = Access::kOpen, account = Access::kAccount;
    std::vector<Route> routes = {
        {"verify.getRequestUrl", Access::kSigned, &DevServer::serverAddress},
        {"verify", Access::kSigned, &DevServer::gameStart},
        {"daily.verify", open, &DevServer::daily},
        {"box.getMapBoxList", open, &DevServer::table},
        {"user.login", open, &DevServer::accountLogin},
        {"user.qihuRefToken", open, &DevServer::refreshChannelToken},
        {"user.register", Access::kLoggedIn, &DevServer::registerAccount},
        {"user.getPlayer", account, &DevServer::playerRecord},
        {"user.reportTutorialStep", account, &DevServer::tutorialStep},
        {"user.reportOpenTutorialTip", account, &DevServer::nothing},
        {"user.chgNickname", account, &DevServer::nickname},
        {"user.revertPower", account, &DevServer::stamina},
        {"user.verifyCoreGamer", account, &DevServer::coreGamer},
        {"user.unbind", account, &DevServer::nothing},
    };
    for (const auto& table : kTableVersions)
        routes.push_back({table.second, open, &DevServer::table});
    for (const auto& channel : kChannelTokens)
        routes.push_back({channel.first, open, &DevServer::channelLogin});
    return routes;
}

// The world may name another address; by default the server names itself.
Json::Value DevServer::serverAddress(const Call&) {
    const Json::Value& url = world()["server"]["request_url"];
    Json::Value reply;
    reply["request_url"] = url.isNull() ? Json::Value("127.0.0.1:" + std::to_string(m_port)) : url;
    return ok(reply);
}

Json::Value DevServer::gameStart(const Call&) {
    const Json::Value& server = world()["server"];
    Json::Value reply = server["prices"];
    const std::string token =
        "tk" + std::to_string(m_nextToken++) + "-" + std::to_string(now() % 100000);
    m_tokens[token] = "";
    reply["token"] = token;
    reply["server_time"] = static_cast<Json::Int64>(now());
    reply["url"] = server["update_url"];
    reply["version"]["client"] = server["client_version"];
    for (const auto& table : kTableVersions)
        reply["version"][table.first] = world()["tables"][table.second]["version"];
    // A setting may replace versions, or leave them out with null.
    const Json::Value& versions = server["table_versions"];
    for (const std::string& key : versions.getMemberNames()) {
        if (versions[key].isNull())
            reply["version"].removeMember(key);
        else
            reply["version"][key] = versions[key];
    }
    return ok(reply);
}

Json::Value DevServer::daily(const Call&) { return ok(world()["daily"]); }

Json::Value DevServer::table(const Call& call) { return ok(world()["tables"][call.action]); }

Json::Value DevServer::accountLogin(const Call& call) {
    const std::string pid = fieldText(call.request, "user_pid");
    const std::string pwd = fieldText(call.request, "pwd");
    for (const Json::Value& account : world()["accounts"]) {
        if (fieldText(account, "user_pid") != pid || fieldText(account, "pwd") != pwd) continue;
        Json::Value reply;
        reply["version"] = world()["server"]["client_version"];
        reply["user_info"] = account["user_info"];
        m_loggedIn.push_back(fieldText(account["user_info"], "user_id"));
        return ok(reply);
    }
    return refuse("wrong account or password", 3);
}

// The channel logins trust their channel's token: any non-empty one logs in an account, the one
// whose "channel_code" it is, else the first, as a channel's own check would have passed.
Json::Value DevServer::channelLogin(const Call& call) {
    const char* tokenField = "";
    for (const auto& channel : kChannelTokens)
        if (call.action == channel.first) tokenField = channel.second;
    const std::string code = fieldText(call.request, tokenField);
    const Json::Value& accounts = world()["accounts"];
    if (code.empty() || !accounts.isArray() || accounts.empty())
        return refuse("the channel refused the login", 4);
    const Json::Value* chosen = &accounts[0];
    for (const Json::Value& account : accounts)
        if (fieldText(account, "channel_code") == code) chosen = &account;
    const std::string uid = fieldText((*chosen)["user_info"], "user_id");
    Json::Value reply;
    reply["version"] = world()["server"]["client_version"];
    reply["user_info"] = (*chosen)["user_info"];
    const auto registered = m_registeredPwd.find(uid);
    if (registered != m_registeredPwd.end()) reply["user_info"]["user_pwd"] = registered->second;
    reply["user_info"]["user_relation"]["access_token"] = "access-" + std::to_string(now());
    reply["user_info"]["user_relation"]["refresh_token"] = "refresh-" + std::to_string(now());
    m_loggedIn.push_back(uid);
    return ok(reply);
}

Json::Value DevServer::refreshChannelToken(const Call& call) {
    if (fieldText(call.request, "QiHuRef_token").empty()) return refuse("no refresh token", 4);
    Json::Value reply;
    reply["reftoken_info"]["access_token"] = "access-" + std::to_string(now());
    reply["reftoken_info"]["refresh_token"] = "refresh-" + std::to_string(now());
    return ok(reply);
}

// Kept for the run only: the world's files are never written.
Json::Value DevServer::registerAccount(const Call& call) {
    const std::string pid = fieldText(call.request, "user_pid");
    bool taken = pid.empty() || m_registered.count(pid) != 0;
    for (const Json::Value& account : world()["accounts"])
        taken = taken || fieldText(account, "user_pid") == pid;
    if (taken) return refuse("that account name is taken", 19);
    const std::string pwd = fieldText(call.request, "pwd");
    if (!isDigest(pwd)) return refuse("the password cannot be read", 20);
    m_registered.insert(pid);
    m_registeredPwd[call.uid] = pwd;
    Json::Value reply;
    reply["register_mstone_reward"] = 50;
    return ok(reply);
}

// The live player, as the run changed it.
Json::Value DevServer::playerRecord(const Call& call) { return ok(*call.player); }

Json::Value DevServer::nothing(const Call&) { return ok(Json::Value()); }

Json::Value DevServer::tutorialStep(const Call& call) {
    if (!fieldText(call.request, "step").empty())
        call.role()["role_freshman_step"] = fieldInt(call.request, "step");
    return ok(Json::Value());
}

// Names are kept trimmed; a name with nothing left, or another account's, is refused.
Json::Value DevServer::nickname(const Call& call) {
    const std::string name = trimmed(fieldText(call.request, "nickname"));
    if (name.empty()) return refuse("that name cannot be used", 17);
    for (const Json::Value& other : world()["accounts"])
        if (&other != call.account && fieldText(m_states.role(other), "role_nickname") == name)
            return refuse("that name is taken", 17);
    call.role()["role_nickname"] = name;
    Json::Value reply;
    reply["nickname"] = name;
    return ok(reply);
}

// The stamina report: the server keeps its own figures instead of the client's, a point back
// each ten minutes since its date, so the date it answers is never one the client would report
// again at once.
Json::Value DevServer::stamina(const Call& call) {
    Json::Value& role = call.role();
    const int64_t max = role["max_power_num"].asInt();
    int64_t power = role["role_power"].asInt();
    int64_t date = role["role_power_date"].asInt64();
    const int64_t periods = now() > date ? (now() - date) / kPowerPeriod : 0;
    if (fieldText(call.request, "recover_by_time") == "0")  // a refill with stones
        power = max;
    else if (periods >= max - power)
        power = max;
    else
        power += periods;
    date = power >= max ? now() : date + periods * kPowerPeriod;
    role["role_power"] = static_cast<Json::Int64>(power);
    role["role_power_date"] = static_cast<Json::Int64>(date);
    Json::Value reply;
    reply["role_power"] = static_cast<Json::Int64>(power);
    reply["role_power_date"] = static_cast<Json::Int64>(date);
    return ok(reply);
}

Json::Value DevServer::coreGamer(const Call& call) {
    Json::Value reply;
    reply["verifyCoreGamer_mstone_reward"] = 20;
    for (const char* key : {"cellphone", "weixin", "qq"}) reply[key] = fieldText(call.request, key);
    return ok(reply);
}

}  // namespace devserver
