// What one run of the bundled server keeps: the served requests and the accounts' live players.
#include "DevServerState.h"

#include "DevServer.h"

namespace devserver {

void ServedLog::record(const std::string& action, const Json::Value& request) {
    m_served.push_back(ServedRequest{action, request});
}

std::vector<std::string> ServedLog::actions() const {
    std::vector<std::string> names;
    names.reserve(m_served.size());
    for (const ServedRequest& served : m_served) names.push_back(served.action);
    return names;
}

Json::Value& AccountStates::player(const Json::Value& account) {
    const std::string uid = fieldText(account["user_info"], "user_id");
    auto it = m_players.find(uid);
    if (it == m_players.end()) {
        // The copy is taken once per user id; afterwards the stored player is answered and the
        // account's own "player" is not read again.
        Json::Value player = account["player"];
        if (!player.isObject()) player = Json::Value(Json::objectValue);
        // role() hands out a reference to this member for writing, so it has to be an object from
        // the start.
        if (!player["user_role_info"].isObject())
            player["user_role_info"] = Json::Value(Json::objectValue);
        it = m_players.emplace(uid, player).first;
    }
    // The reference stays good while other players are added, since a std::map does not move its
    // elements.
    return it->second;
}

const Json::Value* AccountStates::card(const Json::Value& account, const std::string& petId) {
    // The card found is the one in the live bag, not a copy; removeCard rebuilds the bag, so copy
    // what is needed before calling it.
    const Json::Value& bag = role(account)["bag_info"];
    if (!bag.isArray() || petId.empty()) return nullptr;
    for (const Json::Value& card : bag)
        if (fieldText(card, "pet_id") == petId) return &card;
    return nullptr;
}

std::string AccountStates::addCard(const Json::Value& account, Json::Value card) {
    if (!card.isObject()) card = Json::Value(Json::objectValue);
    // A pet id the card brought along is overwritten. The first card added in a run gets "70001",
    // the next "70002".
    const std::string id = newPetId();
    card["pet_id"] = id;
    Json::Value& bag = role(account)["bag_info"];
    if (!bag.isArray()) bag = Json::Value(Json::arrayValue);
    bag.append(card);
    return id;
}

bool AccountStates::replaceCard(const Json::Value& account, const Json::Value& card) {
    Json::Value& bag = role(account)["bag_info"];
    const std::string id = fieldText(card, "pet_id");
    if (!bag.isArray() || id.empty()) return false;
    for (Json::Value& held : bag) {
        if (fieldText(held, "pet_id") != id) continue;
        // The whole card is replaced, not merged: a field missing from the new card is gone from
        // the bag.
        held = card;
        return true;
    }
    return false;
}

bool AccountStates::removeCard(const Json::Value& account, const std::string& petId) {
    Json::Value& roleInfo = role(account);
    Json::Value& bag = roleInfo["bag_info"];
    if (!bag.isArray() || petId.empty()) return false;
    Json::Value kept(Json::arrayValue);
    bool found = false;
    for (const Json::Value& card : bag) {
        if (fieldText(card, "pet_id") == petId)
            found = true;
        else
            kept.append(card);
    }
    // Nothing has been written back yet, so an unknown id leaves the cards and teams as they were.
    if (!found) return false;
    bag = kept;
    Json::Value& teams = roleInfo["pet_team_info"]["teams"];
    for (Json::Value& team : teams) {
        if (!team.isArray()) continue;
        Json::Value slots(Json::arrayValue);
        for (const Json::Value& slot : team)
            if (fieldText(slot, "pet_id") != petId) slots.append(slot);
        // The team gets shorter, and its remaining slots keep their own "index" values.
        team = slots;
    }
    return true;
}

void AccountStates::setTeam(const Json::Value& account, int index, const Json::Value& slots,
                            int current) {
    // A bad index drops the whole call, the change of current team included.
    if (index < 0 || index > 5) return;
    Json::Value& info = role(account)["pet_team_info"];
    Json::Value& teams = info["teams"];
    // Missing teams before the index are filled with empty ones: setting team 3 in an empty list
    // makes teams 0 to 3.
    if (!teams.isArray()) teams = Json::Value(Json::arrayValue);
    while (teams.size() <= static_cast<unsigned>(index)) teams.append(Json::arrayValue);
    teams[index] = slots.isArray() ? slots : Json::Value(Json::arrayValue);
    if (current >= 0 && current <= 5) info["current"] = current;
}

}  // namespace devserver
