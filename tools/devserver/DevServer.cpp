// The bundled local game server: speaks the game-server protocol on loopback from a world of
// JSON files, for the tests and the host's main job.
#include "DevServer.h"

#include <httplib.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Connections.h"

namespace devserver {

namespace {
// A malformed text and one nested too deeply both come back as false; the reader's own error
// message is dropped.
bool parse(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    // Nesting deeper than 200 levels makes the reader throw instead of recursing further on input
    // a client controls.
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

// The value 0 to 15 of one hex digit in either case, or -1, which urlDecode takes as "not an
// escape".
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
        // The output is never scanned again, so "%2B" yields a plain "+" and not a space.
        if (in[i] == '+') {
            // The bounds test needs two characters after the "%": in "%4" at the end of the text,
            // i + 2 equals the size and the "%" is copied as it is.
            out += ' ';
        } else if (in[i] == '%' && i + 2 < in.size() && hexValue(in[i + 1]) >= 0 &&
                   hexValue(in[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the byte "A"; the two digits are then skipped.
            out += static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

// A real with no fraction also counts as a whole number here, so 5.0 reads "5". The unsigned test
// serves numbers above the signed 64-bit range; booleans, null, arrays and objects read "".
std::string valueText(const Json::Value& value) {
    if (value.isString()) return value.asString();
    if (value.isInt64()) return std::to_string(value.asInt64());
    if (value.isUInt64()) return std::to_string(value.asUInt64());
    return std::string();
}

std::string fieldText(const Json::Value& value, const char* key) {
    const Json::Value* found = value.isObject() ? value.find(key, key + strlen(key)) : nullptr;
    return found ? valueText(*found) : std::string();
}

int fieldInt(const Json::Value& value, const char* key) {
    // Digits are read up to the first character that is none, so "12abc" gives 12 and "" gives 0.
    // A number beyond int is held at the limit: "3000000000" becomes 2147483647 instead of
    // wrapping in the cast.
    const long long number = std::strtoll(fieldText(value, key).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

bool decodeTarget(const std::string& target, std::string& action, std::string& data) {
    action.clear();
    data.clear();
    const size_t query = target.find('?');
    if (query == std::string::npos) return false;
    bool haveAction = false, haveData = false;
    // Pairs are cut apart before anything is decoded, so an encoded "&" or "=" inside the data
    // cannot split it. In "/?do=x&data=y" the first pair runs from 2 to the "&" at 6, and the next
    // starts at 7.
    size_t at = query + 1;
    while (at <= target.size()) {
        size_t end = target.find('&', at);
        if (end == std::string::npos) end = target.size();
        const std::string pair = target.substr(at, end - at);
        const size_t eq = pair.find('=');
        const std::string key = pair.substr(0, eq);
        // Only the first "=" separates: "data=a=b" gives the value "a=b".
        const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        // The first "do" and the first "data" count; repeats and other keys are passed over.
        if (key == "do" && !haveAction) {
            action = urlDecode(value);
            haveAction = true;
        } else if (key == "data" && !haveData) {
            data = urlDecode(value);
            haveData = true;
        }
        at = end + 1;
    }
    // An empty "data" passes here as long as the key is present, but an empty action does not.
    return haveAction && haveData && !action.empty();
}

DevServer::DevServer(Options options) : m_options(std::move(options)) {
    // Routes are keyed by action, and emplace keeps the entry already there, so an action listed
    // twice would keep its first route.
    for (const auto& area :
         {loginRoutes(), battleRoutes(), socialRoutes(), storeRoutes(), rewardRoutes()})
        for (const Route& route : area) m_routes.emplace(route.action, route);
}

DevServer::~DevServer() { stop(); }

// Takes no lock, so it must run before requests are served; start calls it before its thread
// exists. Each file becomes one member named after its stem: "accounts.json" is read as
// world()["accounts"]. The previous world is dropped first, even when loading then fails.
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
    // An unreadable directory sets ec and skips the loop; a directory without any .json file
    // leaves the world null.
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
        // Held until the content is copied into the response, because `file` refers into the
        // world, which setSetting may change from another thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        const Json::Value& file = world()["server"]["update_files"][req.matches[1].str()];
        if (file.isString())
            res.set_content(file.asString(), "application/octet-stream");
        else
            res.status = 404;
    });
    // Registered after the update route: the library tries handlers in the order they were added,
    // and this pattern matches every path.
    m_http->Get(
        ".*", [this](const httplib::Request& req, httplib::Response& res) { serveHttp(req, res); });
    std::string why;
    const int port = m_http->bindLoopback(m_options.port, &why);
    if (port <= 0) {
        // With the server gone and no thread started, a later stop finds nothing to do.
        m_http.reset();
        return fail(why);
    }
    m_port = port;
    m_thread = std::thread([this] { m_http->serve(); });
    return true;
}

// The flag goes first: halt waits for every held connection, and a stalled one would otherwise
// sleep out its full stallSeconds. The server object is freed last, since the thread runs inside
// it. The mutex is not taken, as the handlers being waited for need it. Calling this twice is
// harmless.
void DevServer::stop() {
    m_stopping = true;
    if (m_http) m_http->halt();
    if (m_thread.joinable()) m_thread.join();
    m_http.reset();
}

void DevServer::serveHttp(const httplib::Request& req, httplib::Response& res) {
    std::string action, data;
    Json::Value request, reply;
    // A request that fails here is neither recorded nor given a fault; it gets an ordinary JSON
    // refusal.
    if (!decodeTarget(req.target, action, data) || !parse(data, request) || !request.isObject()) {
        reply = refuse("the request cannot be read");
    } else {
        Fault fault;
        {
            // The lock covers only this block, so a stalled request does not hold up the others.
            std::lock_guard<std::mutex> lock(m_mutex);
            // Recorded as it arrives, a request stalled or spoilt on purpose too.
            m_served.record(action, request);
            fault = faultFor(action);
        }
        // After the wait the request still goes on to its normal answer below.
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
            // A length of 1000 bytes is announced, but the provider fails before writing one, so
            // the client sees the body cut off.
            res.set_content_provider(1000, "application/json",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // A refusal fault is handled inside dispatch, which looks the fault up again.
        reply = dispatch(action, request);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    res.set_content(Json::writeString(builder, reply), "application/json");
}

void DevServer::setFault(const std::string& action, Fault fault) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults[action] = fault;
}

Fault DevServer::faultFor(const std::string& action) const {
    auto it = m_faults.find(action);
    // An action's own entry wins over "*", so setting kNone for one action exempts it from a fault
    // set for all.
    if (it == m_faults.end()) it = m_faults.find("*");
    return it == m_faults.end() ? Fault::kNone : it->second;
}

void DevServer::setClock(int64_t epochSeconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = epochSeconds;
    m_clockSet = true;
}

int64_t DevServer::now() const {
    // A clock that was set stands still until it is set again.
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
    // Changes the loaded world only; a later loadWorld, and so start, discards it.
    m_world["server"][key] = value;
}

Json::Value DevServer::player(const std::string& uid) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const Json::Value* account = accountOf(uid);
    return account ? m_states.player(*account) : Json::Value();
}

Json::Value DevServer::refuse(const std::string& message, int code) const {
    Json::Value reply(Json::objectValue);
    reply["result"] = false;
    reply["error_code"] = code;
    reply["msg"] = message;
    return reply;
}

Json::Value DevServer::ok(Json::Value body) const {
    // A body that is no object is replaced by an empty one, and the three status fields overwrite
    // any the body had.
    if (!body.isObject()) body = Json::Value(Json::objectValue);
    body["result"] = true;
    body["error_code"] = 0;
    body["msg"] = "";
    return body;
}

// A token bound to another uid is refused. An unbound one is accepted only for a uid listed in
// m_loggedIn, and from then on serves that uid alone.
bool DevServer::authorised(const Json::Value& request) {
    const std::string token = fieldText(request, "token"), uid = fieldText(request, "uid");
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

const Json::Value* DevServer::accountOf(const std::string& uid) const {
    if (uid.empty()) return nullptr;
    for (const Json::Value& account : world()["accounts"])
        if (fieldText(account["user_info"], "user_id") == uid) return &account;
    return nullptr;
}

DevServer::AccountState& DevServer::stateOf(const std::string& uid, const Json::Value& account) {
    auto found = m_accounts.find(uid);
    if (found != m_accounts.end()) return found->second;
    const Json::Value& role = account["player"]["user_role_info"];
    const Json::Value& social = world()["social"];
    // The first request of an account copies the world's shared social part, so each account then
    // changes its own friends and mails. Map references stay valid as other accounts are added.
    AccountState& state = m_accounts[uid];
    state.friends = social["friends"];
    state.applicants = social["applicants"];
    state.mails = social["mails"];
    state.friendMax = role["max_friends_num"].asInt();
    state.bagMax = role["role_bag_max"].asInt();
    return state;
}

// Checks go from weakest to strongest, and the account fields of the call are filled only for
// kAccount. Handlers of other routes find them null and must not use role() or the stones.
bool DevServer::admit(const Route& route, Call& call, Json::Value& refusal) {
    switch (route.access) {
    case Access::kOpen: return true;
    case Access::kSigned:
        if (fieldText(call.request, "sign") == m_options.sign) return true;
        refusal = refuse("bad sign");
        return false;
    case Access::kLoggedIn:
    case Access::kAccount: break;
    }
    if (!authorised(call.request)) {
        refusal = refuse("not logged in", 2);
        return false;
    }
    if (route.access == Access::kLoggedIn) return true;
    call.account = accountOf(call.uid);
    if (!call.account) {
        refusal = refuse("no such account", 2);
        return false;
    }
    call.player = &m_states.player(*call.account);
    call.state = &stateOf(call.uid, *call.account);
    return true;
}

Json::Value DevServer::answer(const std::string& action, const Json::Value& request) {
    // The mutex is not recursive, so dispatch and the handlers it runs must not lock it again.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_served.record(action, request);
    return dispatch(action, request);
}

Json::Value DevServer::dispatch(const std::string& action, const Json::Value& request) {
    // Tested before the route lookup, so even an unknown action can be refused on purpose.
    if (faultFor(action) == Fault::kRefuse) return refuse("refused on purpose");
    const auto route = m_routes.find(action);
    if (route == m_routes.end()) return refuse("unknown action " + action, 404);
    // The call keeps references to the action and the request, so a handler must not store it
    // beyond its own run.
    Call call{action, request, fieldText(request, "uid")};
    Json::Value refusal;
    if (!admit(route->second, call, refusal)) return refusal;
    return (this->*route->second.handler)(call);
}

}  // namespace devserver
