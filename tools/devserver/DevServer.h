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
// A request field as text: a string as it is, a whole number in decimal; "" otherwise or missing.
std::string fieldText(const Json::Value& value, const char* key);
// A request field as a number, from either form; 0 when it reads as none.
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

    // The answer to one request (what the HTTP side sends back, faults apart).
    Json::Value answer(const std::string& action, const Json::Value& request);

private:
    Json::Value refuse(const std::string& message, int code = 1) const;
    Json::Value ok(Json::Value body) const;
    bool signOk(const Json::Value& request) const;
    // The uid the request may act for: its token must be issued and bound to that uid, or not
    // yet bound while that uid has just logged in (the first use binds it).
    bool authorised(const Json::Value& request);
    int64_t now() const;
    Fault faultFor(const std::string& action) const;
    // The battle, pet, team and summoning actions of one account (its world entry); false for
    // another action.
    bool answerBattle(const std::string& action, const Json::Value& request,
                      const Json::Value& account, Json::Value& reply);
    // The channel login of the account the channel's code names: the account whose
    // "channel_code" it is, else the first one, as a channel's own check would have passed.
    Json::Value channelLogin(const std::string& code);
    // The account of a user id in the world; null when none.
    const Json::Value* accountOf(const std::string& uid) const;
    // The social, mail, notice, store, payment, reward and sign-in actions of one account; false
    // for another action. The two sent without a login (notices, stone products) come first.
    bool answerSocialWithoutLogin(const std::string& action, const Json::Value& request,
                                  Json::Value& reply);
    bool answerSocial(const std::string& action, const Json::Value& request,
                      const Json::Value& account, Json::Value& reply);
    struct SocialState;
    // The account's social state, made from the world on first use.
    SocialState& socialState(const std::string& uid, const Json::Value& account);
    // The friend answers.
    bool answerFriends(const std::string& action, const Json::Value& request, SocialState& state,
                       Json::Value& role, Json::Value& body, Json::Value& reply);

    Options m_options;
    std::unique_ptr<BoundedServer> m_http;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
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
    // What each account did with its friends, mails, payments and rewards during the run.
    struct SocialState {
        bool loaded = false;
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
    };
    std::map<std::string, SocialState> m_social;
};

}  // namespace devserver
