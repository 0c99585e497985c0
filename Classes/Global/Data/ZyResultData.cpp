// Results of a won battle and a reinforcement, and the rewards collected during a battle.
#include "Global/Data/ZyResultData.h"

#include "Global/Data/ZyActivityData.h"
#include "Global/Data/ZyRecordFields.h"
#include "PvE/ZyMapInfoHelper.h"

using zyrecord::loadRecordArray;
using zyrecord::readBool;
using zyrecord::readInt;
using zyrecord::readStr;

// Parses the answers to a won battle and a reinforcement into records, and keeps a tally of coins
// and cards that grows while a battle runs. The battle record fills in one pass: the numbers, then
// the names, which can depend on steps just read, then the set of keys the answer carried, and
// last the new cards. That set lets a caller tell a value sent as 0 from one left out. The
// reinforcement's loader reports whether it got a card, while the other two loaders return true
// whatever they are given.
ZyBattleSuccessData* ZyBattleSuccessData::create() {
    return engine::finishCreate(new ZyBattleSuccessData(), true);
}

bool ZyBattleSuccessData::loadData(const Json::Value& json) {
    std::stringstream ss;
    const Json::Value& info = jsonMember(json, "user_role_info");
    readInt(ss, info, "role_level", m_roleLevel);
    readInt(ss, info, "role_experience", m_roleExperience);
    readInt(ss, info, "level_has_experience", m_levelHasExperience);
    readInt(ss, info, "level_experience", m_levelExperience);
    readInt(ss, info, "role_power", m_power);
    readInt(ss, info, "max_power_num", m_maxPower);
    readInt(ss, info, "max_decline_num", m_maxDecline);
    readInt(ss, info, "role_coin", m_coin);
    readInt(ss, info, "role_mstone", m_mstone);
    const Json::Value& mapSteps = jsonMember(info, "role_dung_map_step");
    if (mapSteps.isArray()) {
        // Element 0 belongs to the principal line and element 1 to the branch: [12, 3] gives
        // principal map step 12 and branch map step 3. The position steps below use the same
        // order.
        zyrecord::readElementInt(ss, mapSteps, 0, m_principalMapStep);
        zyrecord::readElementInt(ss, mapSteps, 1, m_branchMapStep);
    }
    const Json::Value& positionSteps = jsonMember(info, "role_dung_position_step");
    if (positionSteps.isArray()) {
        zyrecord::readElementInt(ss, positionSteps, 0, m_principalPositionStep);
        zyrecord::readElementInt(ss, positionSteps, 1, m_branchPositionStep);
    }
    readInt(ss, info, "this_battle_map_step", m_thisMapStep);
    readInt(ss, info, "this_battle_position_step", m_thisPositionStep);
    readInt(ss, info, "role_help_point", m_helpPoint);
    // Has to come after the two "this_battle" steps: outside activity battles the names are looked
    // up by m_thisMapStep and m_thisPositionStep, so an earlier call would search with the old
    // values.
    readNames(info);
    readInt(ss, info, "role_friend_max", m_friendMax);
    readBool(ss, info, "isDungeonFirstPass", m_firstPass);
    readInt(ss, info, "chapter_id", m_chapterId);
    readBool(ss, info, "map_clear_reward", m_mapClearReward);

    loadRecordArray<ZyActivityProgressData>(m_progress, info, "role_time_limit_dung");

    // Rebuilt on each load, so carries() answers for the latest answer alone. A key sent with a
    // JSON null counts as left out.
    m_carried.clear();
    // getMemberNames() accepts only an object or null, so a record of another JSON type must not
    // reach it.
    if (info.isObject()) {
        for (const std::string& key : info.getMemberNames())
            if (!info[key].isNull()) m_carried.insert(key);
        for (const char* key : {"role_dung_map_step", "role_dung_position_step"}) {
            const Json::Value& steps = jsonMember(info, key);
            // The elements are noted one by one because one step can be sent without the other.
            // For "role_dung_map_step" as [5, null] the set gets "role_dung_map_step" from the
            // loop above and "role_dung_map_step.0" here, but no ".1".
            for (unsigned i = 0; i < 2; ++i)
                if (!jsonElement(steps, i).isNull())
                    m_carried.insert(std::string(key) + "." + std::to_string(i));
        }
    }

    m_newCards->removeAllObjects();
    const Json::Value& cards = jsonMember(json, "new_pet_list");
    const Json::Value& levels = jsonMember(json, "new_pet_levels");
    if (cards.isArray()) {
        for (unsigned i = 0; i < cards.size(); ++i) {
            ZyCardData* card = ZyCardData::createWithJson(cards[i]);
            // The two lists are matched by index: level i belongs to card i. A card without a
            // level entry keeps the level it was created with.
            const Json::Value& level = jsonElement(levels, i);
            if (!level.isNull()) card->setPetLevel(convertValueToInt(ss, level));
            m_newCards->addObject(card);
        }
    }
    return true;
}

// Activity battles name themselves; others take the names from the cached map list.
void ZyBattleSuccessData::readNames(const Json::Value& info) {
    std::stringstream ss;
    // Any nonzero "isActivity" takes both names straight from the answer, and the map list is not
    // consulted.
    if (convertValueToInt(ss, jsonMember(info, "isActivity")) != 0) {
        readStr(ss, info, "activity_name", m_mapName);
        readStr(ss, info, "battle_name", m_stageName);
        return;
    }
    const ZyMapInfoHelper::ChapterMap* chapters =
        ZyMapInfoHelper::sharedInstance()->readAllMapInfo();
    // Without a map list both names stay as they were, which is null in a fresh record; the same
    // holds when no map matches below.
    if (!chapters) return;
    for (const auto& chapter : *chapters) {
        for (engine::Object* object : *chapter.second->getMaps()) {
            auto* map = static_cast<ZyFirstLevel*>(object);
            if (map->getLevelId() != m_thisMapStep) continue;
            m_mapName = map->getLevelName();
            // The map name is already set here, so a position step unknown to the map changes only
            // the map name and leaves the stage name alone.
            if (ZySecondLevel* stage = map->getSecondLevel(m_thisPositionStep))
                m_stageName = stage->getLevelName();
            // The first map with a matching id ends both loops.
            return;
        }
    }
}

ZyBattleReward* ZyBattleReward::create() {
    return engine::finishCreate(new ZyBattleReward(), true);
}

bool ZyBattleReward::loadData(const Json::Value&) { return true; }

void ZyBattleReward::addCard(ZyCardData* card) {
    if (card) m_cards->addObject(card);
}

ZyReinforceSuccessData* ZyReinforceSuccessData::create() {
    return engine::finishCreate(new ZyReinforceSuccessData(), true);
}

bool ZyReinforceSuccessData::loadData(const Json::Value& json) {
    std::stringstream ss;
    const Json::Value& card = jsonMember(json, "pet_info");
    // An empty object counts as no card, just like a missing one, and a card from an earlier load
    // is dropped.
    m_card = card.isObject() && !card.empty() ? ZyCardData::createWithJson(card) : nullptr;
    readInt(ss, json, "successfulType", m_successType);
    readInt(ss, json, "skill_level_up", m_skillLevelUp);
    // The two numbers are read before this result is given, so they are filled in even when it is
    // false.
    return m_card != nullptr;
}
