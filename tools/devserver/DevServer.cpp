// The bundled local game server: speaks the game-server protocol on loopback from a world of
// JSON files, for the tests and the host's main job.
#include "DevServer.h"

#include <httplib.h>
#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Connections.h"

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
const char* const kOtherTables[] = {"box.getMapBoxList"};

bool parse(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 200;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // The reader throws past its stack limit; the server refuses such a request.
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        return false;
    }
}

std::string text(const Json::Value& value, const char* key) {
    const Json::Value* found = value.isObject() ? value.find(key, key + strlen(key)) : nullptr;
    return found && found->isString() ? found->asString() : std::string();
}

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

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Fault faultNamed(const std::string& name) {
    if (name == "broken") return Fault::kBrokenBody;
    if (name == "close") return Fault::kCloseEarly;
    if (name == "stall") return Fault::kStall;
    if (name == "refuse") return Fault::kRefuse;
    return Fault::kNone;
}

std::string urlDecode(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '+') {
            out += ' ';
        } else if (in[i] == '%' && i + 2 < in.size() && hexValue(in[i + 1]) >= 0 &&
                   hexValue(in[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

std::string fieldText(const Json::Value& value, const char* key) {
    const Json::Value* found = value.isObject() ? value.find(key, key + strlen(key)) : nullptr;
    if (!found) return std::string();
    if (found->isString()) return found->asString();
    if (found->isIntegral()) return std::to_string(found->asLargestInt());
    return std::string();
}

int fieldInt(const Json::Value& value, const char* key) {
    return static_cast<int>(std::strtol(fieldText(value, key).c_str(), nullptr, 10));
}

bool decodeTarget(const std::string& target, std::string& action, std::string& data) {
    action.clear();
    data.clear();
    const size_t query = target.find('?');
    if (query == std::string::npos) return false;
    bool haveAction = false, haveData = false;
    size_t at = query + 1;
    while (at <= target.size()) {
        size_t end = target.find('&', at);
        if (end == std::string::npos) end = target.size();
        const std::string pair = target.substr(at, end - at);
        const size_t eq = pair.find('=');
        const std::string key = pair.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (key == "do" && !haveAction) {
            action = urlDecode(value);
            haveAction = true;
        } else if (key == "data" && !haveData) {
            data = urlDecode(value);
            haveData = true;
        }
        at = end + 1;
    }
    return haveAction && haveData && !action.empty();
}

DevServer::DevServer(Options options) : m_options(std::move(options)) {}

DevServer::~DevServer() { stop(); }

bool DevServer::loadWorld(std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    m_world = Json::Value();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(m_options.worldDir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json::Value part;
        if (!parse(bytes, part)) return fail("cannot parse " + entry.path().string());
        m_world[entry.path().stem().string()] = part;
    }
    if (ec || m_world.isNull()) return fail("no world in " + m_options.worldDir);
    return true;
}

bool DevServer::start(std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!loadWorld(error)) return false;
    BoundedServer::Limits limits;
    limits.requestSeconds = m_options.requestSeconds;
    m_http = std::make_unique<BoundedServer>(limits);
    // The resource update's files: the world's "update_files" by name, 404 for the others.
    m_http->Get("/update/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Json::Value& file = m_world["server"]["update_files"][req.matches[1].str()];
        if (file.isString())
            res.set_content(file.asString(), "application/octet-stream");
        else
            res.status = 404;
    });
    m_http->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::string action, data;
        Json::Value request, reply;
        if (!decodeTarget(req.target, action, data) || !parse(data, request) ||
            !request.isObject()) {
            reply = refuse("the request cannot be read");
        } else {
            const Fault fault = faultFor(action);
            // A request that goes wrong on purpose is served too; answer() records the others.
            if (fault != Fault::kNone) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_served.record(action, request);
            }
            if (fault == Fault::kStall) {
                // Past the client's time-out, but never past the server's own stop.
                const auto until = std::chrono::steady_clock::now() +
                                   std::chrono::duration<double>(m_options.stallSeconds);
                while (!m_stopping && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (fault == Fault::kBrokenBody) {
                res.set_content("{\"result\": tr", "application/json");
                return;
            }
            if (fault == Fault::kCloseEarly) {
                res.set_content_provider(1000, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            }
            reply =
                fault == Fault::kRefuse ? refuse("refused on purpose") : answer(action, request);
        }
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        res.set_content(Json::writeString(builder, reply), "application/json");
    });
    std::string why;
    const int port = m_http->bindLoopback(m_options.port, &why);
    if (port <= 0) {
        m_http.reset();
        return fail(why);
    }
    m_port = port;
    m_thread = std::thread([this] { m_http->serve(); });
    return true;
}

void DevServer::stop() {
    m_stopping = true;
    if (m_http) m_http->halt();
    if (m_thread.joinable()) m_thread.join();
    m_http.reset();
}

void DevServer::setFault(const std::string& action, Fault fault) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults[action] = fault;
}

Fault DevServer::faultFor(const std::string& action) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_faults.find(action);
    if (it == m_faults.end()) it = m_faults.find("*");
    return it == m_faults.end() ? Fault::kNone : it->second;
}

void DevServer::setClock(int64_t epochSeconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = epochSeconds;
    m_clockSet = true;
}

int64_t DevServer::now() const {
    if (m_clockSet) return m_clock;
    // The server is a tool, not game code: it keeps the wall clock's time.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::vector<std::string> DevServer::actionsSeen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_served.actions();
}

std::vector<ServedRequest> DevServer::served() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_served.all();
}

void DevServer::setSetting(const std::string& key, const Json::Value& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_world["server"][key] = value;
}

Json::Value DevServer::player(const std::string& uid) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Json::Value* account = accountOf(uid);
    return account ? m_states.player(*account) : Json::Value();
}

const Json::Value* DevServer::accountOf(const std::string& uid) const {
    const Json::Value& accounts = m_world["accounts"];
    if (!accounts.isArray() || uid.empty()) return nullptr;
    for (const Json::Value& account : accounts)
        if (text(account["user_info"], "user_id") == uid) return &account;
    return nullptr;
}

Json::Value DevServer::channelLogin(const std::string& code) {
    const Json::Value& accounts = m_world["accounts"];
    const Json::Value* chosen = &accounts[0];
    for (const Json::Value& account : accounts)
        if (!code.empty() && text(account, "channel_code") == code) chosen = &account;
    const std::string uid = text((*chosen)["user_info"], "user_id");
    Json::Value reply;
    reply["version"] = m_world["server"]["client_version"];
    reply["user_info"] = (*chosen)["user_info"];
    auto registered = m_registeredPwd.find(uid);
    if (registered != m_registeredPwd.end()) reply["user_info"]["user_pwd"] = registered->second;
    reply["user_info"]["user_relation"]["access_token"] = "access-" + std::to_string(now());
    reply["user_info"]["user_relation"]["refresh_token"] = "refresh-" + std::to_string(now());
    m_loggedIn.push_back(uid);
    return ok(reply);
}

Json::Value DevServer::refuse(const std::string& message, int code) const {
    Json::Value reply(Json::objectValue);
    reply["result"] = false;
    reply["error_code"] = code;
    reply["msg"] = message;
    return reply;
}

Json::Value DevServer::ok(Json::Value body) const {
    if (!body.isObject()) body = Json::Value(Json::objectValue);
    body["result"] = true;
    body["error_code"] = 0;
    body["msg"] = "";
    return body;
}

bool DevServer::signOk(const Json::Value& request) const {
    return text(request, "sign") == m_options.sign;
}

bool DevServer::authorised(const Json::Value& request) {
    const std::string token = text(request, "token"), uid = text(request, "uid");
    auto it = m_tokens.find(token);
    if (token.empty() || uid.empty() || it == m_tokens.end()) return false;
    if (it->second == uid) return true;
    if (!it->second.empty()) return false;
    for (const std::string& pending : m_loggedIn) {
        if (pending != uid) continue;
        it->second = uid;  // the first use after the login binds the token to the account
        return true;
    }
    return false;
}

Json::Value DevServer::answer(const std::string& action, const Json::Value& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_served.record(action, request);
    const Json::Value& server = m_world["server"];
    const Json::Value& tables = m_world["tables"];
    if (action == "verify.getRequestUrl" || action == "verify") {
        if (!signOk(request)) return refuse("bad sign");
        if (action == "verify.getRequestUrl") {
            // The world may name another address; by default the server names itself.
            Json::Value reply;
            const Json::Value& url = server["request_url"];
            reply["request_url"] =
                url.isNull() ? Json::Value("127.0.0.1:" + std::to_string(m_port)) : url;
            return ok(reply);
        }
        Json::Value reply = server["prices"];
        const std::string token =
            "tk" + std::to_string(m_nextToken++) + "-" + std::to_string(now() % 100000);
        m_tokens[token] = "";
        reply["token"] = token;
        reply["server_time"] = static_cast<Json::Int64>(now());
        reply["url"] = server["update_url"];
        reply["version"]["client"] = server["client_version"];
        for (const auto& table : kTableVersions)
            reply["version"][table.first] = tables[table.second]["version"];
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
    if (action == "daily.verify") return ok(m_world["daily"]);
    for (const auto& table : kTableVersions)
        if (action == table.second) return ok(tables[action]);
    for (const char* table : kOtherTables)
        if (action == table) return ok(tables[action]);

    const Json::Value& accounts = m_world["accounts"];
    if (action == "user.login") {
        const std::string pid = text(request, "user_pid"), pwd = text(request, "pwd");
        for (const Json::Value& account : accounts) {
            if (text(account, "user_pid") != pid || text(account, "pwd") != pwd) continue;
            Json::Value reply;
            reply["version"] = server["client_version"];
            reply["user_info"] = account["user_info"];
            m_loggedIn.push_back(text(account["user_info"], "user_id"));
            return ok(reply);
        }
        return refuse("wrong account or password", 3);
    }
    // The channel logins trust their channel's token: any non-empty one logs in an account.
    static const std::pair<const char*, const char*> kChannelLogins[] = {
        {"user.qihuLogin", "QiHuLogin_token"},
        {"user.xiaomiLogin", "XiaoMiLogin_token"},
        {"user.oppoLogin", "OPPOLogin_token"},
        {"user.wandoujiaLogin", "WDJLogin_token"}};
    for (const auto& channel : kChannelLogins) {
        if (action != channel.first) continue;
        if (text(request, channel.second).empty() || !accounts.isArray() || accounts.empty())
            return refuse("the channel refused the login", 4);
        return channelLogin(text(request, channel.second));
    }
    if (action == "user.qihuRefToken") {
        if (text(request, "QiHuRef_token").empty()) return refuse("no refresh token", 4);
        Json::Value reply;
        reply["reftoken_info"]["access_token"] = "access-" + std::to_string(now());
        reply["reftoken_info"]["refresh_token"] = "refresh-" + std::to_string(now());
        return ok(reply);
    }

    Json::Value openReply;
    if (answerSocialWithoutLogin(action, request, openReply)) return openReply;
    if (!authorised(request)) return refuse("not logged in", 2);
    const std::string uid = text(request, "uid");
    if (action == "user.register") {
        // Kept for the run only: the world's files are never written.
        const std::string pid = text(request, "user_pid");
        bool taken = pid.empty() || m_registered.count(pid) != 0;
        for (const Json::Value& account : accounts)
            taken = taken || text(account, "user_pid") == pid;
        if (taken) return refuse("that account name is taken", 19);
        const std::string pwd = text(request, "pwd");
        if (!isDigest(pwd)) return refuse("the password cannot be read", 20);
        m_registered.insert(pid);
        m_registeredPwd[uid] = pwd;
        Json::Value reply;
        reply["register_mstone_reward"] = 50;
        return ok(reply);
    }
    for (const Json::Value& account : accounts) {
        if (text(account["user_info"], "user_id") != uid) continue;
        Json::Value& role = m_states.role(account);
        if (action == "user.getPlayer") return ok(m_states.player(account));
        Json::Value battleReply;
        if (answerBattle(action, request, account, battleReply)) return battleReply;
        if (answerSocial(action, request, account, battleReply)) return battleReply;
        if (action == "user.reportTutorialStep") {
            if (request["step"].isIntegral() || !fieldText(request, "step").empty())
                role["role_freshman_step"] = fieldInt(request, "step");
            return ok(Json::Value());
        }
        if (action == "user.reportOpenTutorialTip") return ok(Json::Value());
        // Names are kept trimmed; a name with nothing left, or another account's, is refused.
        if (action == "user.chgNickname") {
            const std::string name = trimmed(text(request, "nickname"));
            if (name.empty()) return refuse("that name cannot be used", 17);
            for (const Json::Value& other : accounts)
                if (&other != &account && text(m_states.role(other), "role_nickname") == name)
                    return refuse("that name is taken", 17);
            role["role_nickname"] = name;
            Json::Value reply;
            reply["nickname"] = name;
            return ok(reply);
        }
        // The stamina report: the server keeps its own figures instead of the client's, a
        // point back each ten minutes since its date, so the date it answers is never one the
        // client would report again at once.
        if (action == "user.revertPower") {
            const int64_t period = 600;
            const int64_t max = role["max_power_num"].asInt();
            int64_t power = role["role_power"].asInt();
            int64_t date = role["role_power_date"].asInt64();
            const int64_t periods = now() > date ? (now() - date) / period : 0;
            const Json::Value& byTime = request["recover_by_time"];
            if (byTime.isIntegral() && byTime.asLargestInt() == 0)  // a refill with stones
                power = max;
            else if (periods >= max - power)
                power = max;
            else
                power += periods;
            date = power >= max ? now() : date + periods * period;
            role["role_power"] = static_cast<Json::Int64>(power);
            role["role_power_date"] = static_cast<Json::Int64>(date);
            Json::Value reply;
            reply["role_power"] = static_cast<Json::Int64>(power);
            reply["role_power_date"] = static_cast<Json::Int64>(date);
            return ok(reply);
        }
        if (action == "user.verifyCoreGamer") {
            Json::Value reply;
            reply["verifyCoreGamer_mstone_reward"] = 20;
            for (const char* key : {"cellphone", "weixin", "qq"}) reply[key] = request[key];
            return ok(reply);
        }
        if (action == "user.unbind") return ok(Json::Value());
    }
    return refuse("unknown action " + action, 404);
}

}  // namespace devserver
