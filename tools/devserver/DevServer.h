// The bundled local game server: speaks the game-server protocol on loopback from a world of
// JSON files, for the tests and the host's main job.
#pragma once

#include <json/value.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DevServerState.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class BoundedServer;

// How an answer goes wrong on purpose.
enum class Fault { kNone, kBrokenBody, kCloseEarly, kStall, kRefuse };
// "broken", "close", "stall", "refuse"; kNone for anything else.
Fault faultNamed(const std::string& name);

// Splits a request target ("/?do=user.login&data=...", with or without the "/") into the action
// and the URL-decoded "data"; false when either is missing.
bool decodeTarget(const std::string& target, std::string& action, std::string& data);
// URL decoding as the client encodes: "+" is a space, "%XX" a byte; a bad escape stays as it is.
std::string urlDecode(const std::string& text);
// The one reader of request and world values: a string as it is, a whole number in decimal; ""
// for any other value.
std::string valueText(const Json::Value& value);
// The same for a field; "" for a missing key or a value that is no object.
std::string fieldText(const Json::Value& value, const char* key);
// A field as a number, from either form and within int; 0 when it reads as none.
int fieldInt(const Json::Value& value, const char* key);

class DevServer {
public:
    struct Options {
        std::string worldDir;
        // 0 takes a free port.
        int port = 0;
        // The bootstrap actions' access code.
        std::string sign = "5d41402abc4b2a76b9719d911017c592";
        // A stalled answer waits this long.
        double stallSeconds = 40;
        // Each connection's whole request must come within this.
        double requestSeconds = 1.0;
    };

    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Loads the world and starts listening on 127.0.0.1; false (with `error`) when it cannot.
    bool start(std::string* error = nullptr);
    // Loads the world only (start does it too); for answering without a socket.
    bool loadWorld(std::string* error = nullptr);
    void stop();
    int port() const { return m_port; }

    // The answers of one action, or of every action with "*", go wrong this way from now on.
    void setFault(const std::string& action, Fault fault);
    // The server's own clock; unset, it follows the wall clock.
    void setClock(int64_t epochSeconds);
    // A setting of the world's "server" part from now on ("request_url", "client_version"...).
    void setSetting(const std::string& key, const Json::Value& value);
    // The actions answered so far, oldest first.
    std::vector<std::string> actionsSeen() const;
    // The same with the fields each request carried.
    std::vector<ServedRequest> served() const;
    // The live player of the account with that user id, as a later "user.getPlayer" would
    // answer it; null when the world has no such account.
    Json::Value player(const std::string& uid);
    // The account's mail box from now on: a new mail (under its "mail_id" as text, which may be
    // a number or a numeric text), or one mail gone; false when the world has no such account.
    bool deliverMail(const std::string& uid, const Json::Value& mail);
    bool withdrawMail(const std::string& uid, const std::string& mailId);

    // The answer to one request: what the HTTP side sends back, a refusal fault included; the
    // faults that spoil the transfer itself are the HTTP side's.
    Json::Value answer(const std::string& action, const Json::Value& request);

private:
    // What each account did with its friends, mails, payments and rewards during the run, beside
    // its live player; the world's files are never written.
    struct AccountState {
        Json::Value friends;
        Json::Value applicants;
        // The role ids sent a friend request.
        std::set<std::string> requested;
        Json::Value mails;
        int friendMax = 0;
        int bagMax = 0;
        int helpPoints = 0;
        std::map<std::string, int> orderPolls;
        std::set<std::string> credited;
        int chargePolls = 0;
        bool bought = false;
        std::set<int> gifts;
        std::set<std::string> codes;
        int signedIn = 0;
        int onlineRewards = 0;
        bool dailyPowerTaken = false;
        // The starter pet granted, answered again when asked again: one per account.
        Json::Value starterPet;
    };
    // One request as its handler sees it.
    struct Call {
        const std::string& action;
        const Json::Value& request;
        // The request's "uid": checked against its token for the routes that need a login.
        std::string uid;
        // The world's entry of that account, its live player and what else it did in the run,
        // for account routes.
        const Json::Value* account = nullptr;
        Json::Value* player = nullptr;
        AccountState* state = nullptr;
        Json::Value& role() const { return (*player)["user_role_info"]; }
        int stones() const { return role()["role_mstone"].asInt(); }
        void setStones(int stones) const { role()["role_mstone"] = stones; }
    };
    using Handler = Json::Value (DevServer::*)(const Call&);
    // What a route asks before its handler runs.
    enum class Access {
        kOpen,
        // The bootstrap's access code.
        kSigned,
        // A token bound to the request's uid.
        kLoggedIn,
        // The same, for an account of the world.
        kAccount,
    };
    struct Route {
        const char* action;
        Access access;
        Handler handler;
    };

    // The route tables, one per area; each action is in one of them.
    static std::vector<Route> loginRoutes();
    static std::vector<Route> battleRoutes();
    static std::vector<Route> socialRoutes();
    static std::vector<Route> storeRoutes();
    static std::vector<Route> rewardRoutes();

    // The answer of a recorded request: a refusal fault, or what its route asks and its handler
    // answers; the caller holds the lock.
    Json::Value dispatch(const std::string& action, const Json::Value& request);
    // The request passes what its route asks; a refusal otherwise.
    bool admit(const Route& route, Call& call, Json::Value& refusal);
    Json::Value refuse(const std::string& message, int code = 1) const;
    Json::Value ok(Json::Value body) const;
    // The uid the request may act for: its token must be issued and bound to that uid, or not
    // yet bound while that uid has just logged in (the first use binds it).
    bool authorised(const Json::Value& request);
    // The account of a user id in the world; null when none.
    const Json::Value* accountOf(const std::string& uid) const;
    AccountState& stateOf(const std::string& uid, const Json::Value& account);
    int64_t now() const;
    // The world as loaded, read without adding members.
    const Json::Value& world() const { return m_world; }
    // The fault of an action; the caller holds the lock.
    Fault faultFor(const std::string& action) const;
    // One HTTP request: read, spoilt as its fault says, or answered.
    void serveHttp(const httplib::Request& req, httplib::Response& res);

    // Start-up, logins and the account's own actions.
    Json::Value serverAddress(const Call& call);
    Json::Value gameStart(const Call& call);
    Json::Value daily(const Call& call);
    Json::Value table(const Call& call);
    Json::Value accountLogin(const Call& call);
    Json::Value channelLogin(const Call& call);
    Json::Value refreshChannelToken(const Call& call);
    Json::Value registerAccount(const Call& call);
    Json::Value playerRecord(const Call& call);
    Json::Value nothing(const Call& call);
    Json::Value tutorialStep(const Call& call);
    Json::Value nickname(const Call& call);
    Json::Value stamina(const Call& call);
    Json::Value coreGamer(const Call& call);
    // Battles, pets, teams and summoning.
    Json::Value helpers(const Call& call);
    int windowCost(int cost, const Json::Value* entry) const;
    int fightCost(int map, int position) const;
    Json::Value createDungeon(const Call& call);
    Json::Value dungeonRewards(const Call& call);
    Json::Value dungeonSuccess(const Call& call);
    Json::Value buyBack(const Call& call);
    Json::Value changeTeam(const Call& call);
    Json::Value sell(const Call& call);
    Json::Value strengthen(const Call& call);
    Json::Value evolve(const Call& call);
    Json::Value openBox(const Call& call);
    Json::Value boxData(const Call& call);
    Json::Value tutorialPet(const Call& call);
    // Friends, mail and notices.
    Json::Value notices(const Call& call);
    Json::Value friends(const Call& call);
    Json::Value applicants(const Call& call);
    Json::Value recommended(const Call& call);
    Json::Value friendRequest(const Call& call);
    Json::Value removeFriend(const Call& call);
    Json::Value processRequest(const Call& call);
    Json::Value search(const Call& call);
    Json::Value notification(const Call& call);
    Json::Value mails(const Call& call);
    Json::Value readMail(const Call& call);
    Json::Value deleteMail(const Call& call);
    // Stores and payments.
    Json::Value stoneProducts(const Call& call);
    Json::Value extend(const Call& call);
    Json::Value materialStore(const Call& call);
    Json::Value commonStore(const Call& call);
    Json::Value buyMaterial(const Call& call);
    Json::Value buyBigPower(const Call& call);
    Json::Value orderResult(const Call& call);
    Json::Value chargeStatus(const Call& call);
    // Rewards, sign-in and activities.
    Json::Value activities(const Call& call);
    Json::Value activityGift(const Call& call);
    Json::Value prize(const Call& call, int id, bool again);
    void credit(const Call& call, int coins, int stones, int helpPoints);
    Json::Value addCard(const Call& call, Json::Value card);
    Json::Value cdkey(const Call& call);
    Json::Value signInData(const Call& call);
    Json::Value signIn(const Call& call);
    Json::Value onlineReward(const Call& call);
    Json::Value dailyPowerData(const Call& call);
    Json::Value dailyPower(const Call& call);

    Options m_options;
    std::unique_ptr<BoundedServer> m_http;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::map<std::string, Route> m_routes;
    Json::Value m_world;
    mutable std::mutex m_mutex;
    std::map<std::string, Fault> m_faults;
    int64_t m_clock = 0;
    bool m_clockSet = false;
    ServedLog m_served;
    AccountStates m_states;
    // Issued tokens and the uid each is bound to ("" while unbound).
    std::map<std::string, std::string> m_tokens;
    std::vector<std::string> m_loggedIn;
    // Account names registered in the run, and the digest each account registered with.
    std::set<std::string> m_registered;
    std::map<std::string, std::string> m_registeredPwd;
    int m_nextToken = 1;
    // Running fights by id, with the uid that made each and the cards its rewards drop.
    struct Fight {
        std::string uid;
        int map = 0;
        int position = 0;
        Json::Value drops = Json::Value(Json::arrayValue);
    };
    std::map<unsigned, Fight> m_fights;
    unsigned m_nextFight = 7001;
    std::map<std::string, AccountState> m_accounts;
};

}  // namespace devserver
