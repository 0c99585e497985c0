// The bundled server's card growth: reinforcement by the world's experience curves and the
// client's coin rule, evolution by the world's evolution and extra-evolution tables; both use up
// the material cards.
#pragma once

#include <json/value.h>

#include <string>

#include "DevServerState.h"

namespace devserver {

// What a growth action answers: the body of a true result, or a refusal.
struct GrowthReply {
    bool refused = false;
    std::string message;
    int code = 0;
    Json::Value body = Json::Value(Json::objectValue);
};

class GrowthRules {
public:
    // `tables` is the world's "tables" part, `battle` its "battle" part.
    GrowthRules(const Json::Value& tables, const Json::Value& battle)
        : m_tables(tables), m_battle(battle) {}

    // "pet.strengthen": "p_id" fed the cards of "s_id". The target gains their experience
    // ("pet_stronger_exper_all" x level, x1.5 for its element) along its curve up to its top
    // level, each material of its own kind raises its skill a level, and the account pays
    // level x 100 a material plus 1000 a plus point when the materials carry any.
    GrowthReply strengthen(AccountStates& states, const Json::Value& account,
                           const Json::Value& request) const;
    // "pet.evolve": "p_id" into its evolution ("isExtraEvolve" 0), the extra evolution of that
    // target id, or back into its origin (9999); the new form starts at level 1 with the
    // handbook's values and keeps the card's id and equipment. Coins are not touched.
    GrowthReply evolve(AccountStates& states, const Json::Value& account,
                       const Json::Value& request) const;

private:
    const Json::Value* handBookEntry(int confId) const;
    // The experience level `level` of the curve asks; -1 past the curve's end.
    int levelNeed(const Json::Value& curve, int level) const;
    // The card as its next form: the handbook's values over it at level 1.
    Json::Value evolvedForm(const Json::Value& card, int confId) const;

    const Json::Value& m_tables;
    const Json::Value& m_battle;
};

}  // namespace devserver
