// What one run of the bundled server keeps apart from its answers: the requests it served, with
// their fields, and each account's player as the run changed it. The world's files are never
// written.
#pragma once

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

namespace devserver {

// One request as the server read it: its action and its decoded fields.
struct ServedRequest {
    std::string action;
    Json::Value request;
};

// The requests served so far, oldest first.
class ServedLog {
public:
    void record(const std::string& action, const Json::Value& request);
    const std::vector<ServedRequest>& all() const { return m_served; }
    std::vector<std::string> actions() const;

private:
    std::vector<ServedRequest> m_served;
};

// The players of the world's accounts for the run. Each starts as a copy of its account's
// "player" the first time it is asked for, and then holds what the run changed: the nickname, the
// tutorial step, stamina, magic stones, coins, the bag and the teams. A later "user.getPlayer"
// answers it, and the pet actions find the cards the run added.
class AccountStates {
public:
    // The live player of a world account, named by its "user_info"."user_id".
    Json::Value& player(const Json::Value& account);
    // Its "user_role_info".
    Json::Value& role(const Json::Value& account) { return player(account)["user_role_info"]; }

    // The bag card with that pet id; null when the bag holds none.
    const Json::Value* card(const Json::Value& account, const std::string& petId);
    // Puts the card into the bag under a new pet id, which it returns.
    std::string addCard(const Json::Value& account, Json::Value card);
    // Replaces the bag card of the card's pet id; false when the bag holds none.
    bool replaceCard(const Json::Value& account, const Json::Value& card);
    // Takes the card out of the bag and out of every team; false when the bag holds none.
    bool removeCard(const Json::Value& account, const std::string& petId);
    // The team at `index` (0..5) becomes `slots` ({"index", "pet_id"} entries) and the current
    // team `current`.
    void setTeam(const Json::Value& account, int index, const Json::Value& slots, int current);
    // A pet id no card of the run has had.
    std::string newPetId() { return std::to_string(m_nextPetId++); }

private:
    std::map<std::string, Json::Value> m_players;
    unsigned m_nextPetId = 70001;
};

}  // namespace devserver
