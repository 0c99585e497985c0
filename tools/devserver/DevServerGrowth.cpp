// The bundled server's reinforcement and evolution.
#include "DevServerGrowth.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "DevServer.h"

namespace devserver {

namespace {
// A stat of 3000120 holds 3 plus points over a base value of 120; dividing by this unit drops the
// base.
const int kPlusUnit = 1000000;
// Plays two parts in evolve: the "isExtraEvolve" value that asks for the way back, and a key the
// extra-evolution table must hold for that way to be open.
const int kReturnEntry = 9999;
// Caps the level strengthen can reach, even when the card's own "pet_max_lev" is higher.
const int kTopPreviewLevel = 99;

GrowthReply refusal(const std::string& message, int code) {
    GrowthReply reply;
    reply.refused = true;
    reply.message = message;
    reply.code = code;
    return reply;
}

// The main element of a card's "pet_profer" (its hundreds give the sub-element's slot).
int mainElement(const Json::Value& card) {
    // With 312 the last two digits are 12, whose tens digit gives element 0; with 3 the single
    // digit gives element 2. Last digits of 00 give -1.
    const int elements = fieldInt(card, "pet_profer") % 100;
    return elements > 9 ? elements / 10 - 1 : elements - 1;
}

// The plus points a stat carries in its millions; an equipment card's stats are its
// percentages, which fall back to the pet's stats.
int64_t plusOf(const Json::Value& card) {
    // Each pair holds the equipment field first and the pet stat it falls back to second.
    const char* const stats[][2] = {{"hp_increase", "pet_hp"},
                                    {"atk_increase", "pet_attack"},
                                    {"recovery_increase", "pet_return"}};
    int64_t plus = 0;
    for (const auto& stat : stats) {
        // The choice is made stat by stat, so an equipment card that has only "hp_increase" still
        // takes its other two figures from the pet stats.
        const char* key =
            fieldInt(card, "pet_conf_id") > 10000 && card.isMember(stat[0]) ? stat[0] : stat[1];
        plus += fieldInt(card, key) / kPlusUnit;
    }
    return plus;
}

// Anything but an array gives an empty list, so a lone id in "s_id" names no material. Duplicates
// are kept here; strengthen refuses them itself.
std::vector<std::string> idsOf(const Json::Value& field) {
    std::vector<std::string> ids;
    if (!field.isArray()) return ids;
    for (const Json::Value& id : field)
        if (!valueText(id).empty()) ids.push_back(valueText(id));
    return ids;
}
}  // namespace

// Points into the world's table rather than at a copy; null when no entry has the id.
const Json::Value* GrowthRules::handBookEntry(int confId) const {
    for (const Json::Value& entry : m_tables["pet.getpetimagelist"]["pet_conf"])
        if (entry.isObject() && fieldInt(entry, "pet_conf_id") == confId) return &entry;
    return nullptr;
}

// Levels count from 1 and the array from 0, so level 1 reads curve[0].
int GrowthRules::levelNeed(const Json::Value& curve, int level) const {
    if (!curve.isArray() || level < 1 || static_cast<unsigned>(level) > curve.size()) return -1;
    return fieldInt(curve[level - 1], "pet_level_experience");
}

// Every refusal returns before a card is removed or coins are taken, so a failed request costs the
// player nothing.
GrowthReply GrowthRules::strengthen(AccountStates& states, const Json::Value& account,
                                    const Json::Value& request) const {
    const std::string targetId = fieldText(request, "p_id");
    const Json::Value* held = states.card(account, targetId);
    if (!held) return refusal("no such pet", 6);
    // Growth is worked out on a copy, which leaves the held card as it was if a check below
    // refuses.
    Json::Value grown = *held;
    std::vector<Json::Value> materials;
    std::vector<std::string> seen;
    for (const std::string& id : idsOf(request["s_id"])) {
        const Json::Value* card = states.card(account, id);
        // A card named twice would feed its experience twice and be used up once.
        if (!card || id == targetId || std::count(seen.begin(), seen.end(), id))
            return refusal("no such material", 6);
        seen.push_back(id);
        // Copied because the materials' ids are still read while the cards are being removed.
        materials.push_back(*card);
    }
    const int level = fieldInt(grown, "pet_level");
    int64_t exp = 0, plus = 0;
    int sameKind = 0;
    for (const Json::Value& m : materials) {
        // Widened before the multiplication so that a large product does not overflow an int.
        const int64_t worth =
            int64_t(fieldInt(m, "pet_stronger_exper_all")) * fieldInt(m, "pet_level");
        // The bonus is cut to a whole number for each card: a worth of 101 gives 151.
        exp += mainElement(m) == mainElement(grown)
                   ? static_cast<int64_t>(static_cast<double>(worth) * 1.5)
                   : worth;
        plus += plusOf(m);
        if (fieldInt(m, "pet_conf_id") == fieldInt(grown, "pet_conf_id")) ++sameKind;
    }
    // Uses the level before growth. At level 10, three materials cost 3000; if they bring 1 plus
    // point and the target has 2, another 3000 is added. The target's own points count only when a
    // material carries some.
    int64_t cost = int64_t(level) * 100 * static_cast<int64_t>(materials.size());
    if (plus > 0) cost += (plusOf(grown) + plus) * 1000;
    Json::Value& role = states.role(account);
    if (role["role_coin"].asInt64() < cost) return refusal("not enough coins", 10);

    // The experience walks the card's curve, a level at a time, up to its top level.
    const Json::Value& curve =
        m_tables["pet.getPetExp"]["pet_exp"][fieldText(grown, "pet_exp_index")];
    const int top = std::min(fieldInt(grown, "pet_max_lev"), kTopPreviewLevel);
    int reached = level;
    int64_t has = fieldInt(grown, "pet_level_has_experience") + exp;
    // With needs of 100 and then 200, 350 experience takes level 1 to level 3 with 50 left. The
    // comparison is strict, so experience equal to the need stays on the level as a full bar. A
    // need of -1, past the curve's end, stops the walk.
    for (int need = levelNeed(curve, reached); reached < top && need >= 0 && has > need;
         need = levelNeed(curve, reached)) {
        has -= need;
        ++reached;
    }
    // Experience left over at the top level is dropped.
    if (reached >= top) has = 0;
    grown["pet_level"] = reached;
    grown["pet_level_has_experience"] = static_cast<Json::Int64>(has);
    // Past the curve's end the need is -1, which is stored as 0.
    grown["pet_level_experience"] = std::max(0, levelNeed(curve, reached));

    int skillUp = 0;
    // Reading a missing "skill" this way inserts a null member, which the last branch below takes
    // out again.
    Json::Value& skill = grown["skill"];
    if (skill.isObject() && sameKind > 0) {
        const int before = fieldInt(skill, "skill_level");
        // Level 4 with a maximum of 5 and three cards of its kind gives 5. The check that follows
        // keeps a maximum below the current level from lowering the skill.
        const int after = std::min(before + sameKind, fieldInt(skill, "skill_level_max"));
        if (after > before) {
            skill["skill_level"] = after;
            // Holds the level reached, not the levels gained; 0 tells the client that nothing
            // rose.
            skillUp = after;
        }
    } else if (!skill.isObject()) {
        grown.removeMember("skill");
    }
    for (const Json::Value& m : materials) states.removeCard(account, fieldText(m, "pet_id"));
    states.replaceCard(account, grown);
    role["role_coin"] = static_cast<Json::Int64>(role["role_coin"].asInt64() - cost);

    // The success kind by the number of materials, as the world's battle part lists it.
    const Json::Value& kinds = m_battle["strengthen_success"];
    GrowthReply reply;
    reply.body["pet_info"] = grown;
    // Two materials read kinds[2]; a count beyond the list answers 0.
    reply.body["successfulType"] = kinds.isArray() && materials.size() < kinds.size()
                                       ? kinds[static_cast<unsigned>(materials.size())]
                                       : Json::Value(0);
    reply.body["skill_level_up"] = skillUp;
    reply.body["role_coin"] = role["role_coin"];
    return reply;
}

// Starts from the whole card, so fields not overwritten here, such as "pet_id", carry over. A
// "pet_profer" of 312 and a new form's 45 give 345. Without a handbook entry only the form id,
// level and experience change.
Json::Value GrowthRules::evolvedForm(const Json::Value& card, int confId) const {
    Json::Value evolved = card;
    evolved["pet_conf_id"] = confId;
    if (const Json::Value* entry = handBookEntry(confId)) {
        for (const char* key :
             {"pet_name", "pet_looks", "pet_max_lev", "pet_start_lev", "pet_type", "pet_hp",
              "pet_hp_max", "pet_attack", "pet_attack_max", "pet_return", "pet_return_max",
              "pet_growth_type", "pet_decline", "pet_exp_index"})
            if (entry->isMember(key)) evolved[key] = (*entry)[key];
        // The slot that gives the sub-element stays; the elements are the new form's.
        evolved["pet_profer"] =
            fieldInt(card, "pet_profer") / 100 * 100 + fieldInt(*entry, "pet_profer") % 100;
    }
    evolved["pet_level"] = 1;
    evolved["pet_level_has_experience"] = 0;
    return evolved;
}

GrowthReply GrowthRules::evolve(AccountStates& states, const Json::Value& account,
                                const Json::Value& request) const {
    const std::string petId = fieldText(request, "p_id");
    const Json::Value* card = states.card(account, petId);
    if (!card) return refusal("no such pet", 7);
    const int conf = fieldInt(*card, "pet_conf_id");
    const int extra = fieldInt(request, "isExtraEvolve");
    // Entries lead from "evolve_in" to "evolve_out". The way back searches them in reverse, and if
    // several lead to this form, the last key visited decides.
    const Json::Value& extras = m_tables["pet.getPetExtraEvolve"]["pet_extra_evolve"];
    // Stays 0 when no branch finds a form, which the single check after them turns into a refusal.
    int into = 0;
    if (extra == 0) {
        into = fieldInt(m_tables["pet.getPetEvolve"]["pet_evolve"][std::to_string(conf)],
                        "evolve_out");
    } else if (extra == kReturnEntry) {
        // Back to the form the card came from.
        if (extras.isMember(std::to_string(kReturnEntry)))
            for (const std::string& key : extras.getMemberNames())
                if (fieldInt(extras[key], "evolve_out") == conf)
                    into = fieldInt(extras[key], "evolve_in");
    } else {
        // The requested number is the entry's key, and the entry counts only if it starts from
        // this card's form: one from 20 to 35 turns form 20 into 35 but refuses form 21.
        const Json::Value& entry = extras[std::to_string(extra)];
        if (entry.isObject() && fieldInt(entry, "evolve_in") == conf)
            into = fieldInt(entry, "evolve_out");
    }
    if (into == 0) return refusal("this pet does not evolve", 7);
    // Built before the materials go, so nothing after the removals reads through the card pointer.
    Json::Value evolved = evolvedForm(*card, into);
    // The evolving card is skipped if the request lists it among its materials, as it must still
    // be there to be replaced.
    for (const std::string& id : idsOf(request["s_id"]))
        if (id != petId) states.removeCard(account, id);
    states.replaceCard(account, evolved);
    GrowthReply reply;
    reply.body["pet_info"] = evolved;
    return reply;
}

}  // namespace devserver
