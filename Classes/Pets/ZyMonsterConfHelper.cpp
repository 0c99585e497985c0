// The boss-preview cache and the table of each stage's monsters.
#include "Pets/ZyMonsterConfHelper.h"

#include <sstream>
#include <string>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"

namespace {
// The first file is mirrored in m_previews; the second is read from storage on each getMonsterID
// call.
const char kMonsterConfFile[] = "MonsterConf";
const char kDungeonMonsterFile[] = "DungeonMonster";
}  // namespace

bool ZyMonsterConfHelper::saveMonsterConf(const Json::Value& answer) {
    if (!zycache::save(kMonsterConfFile, answer, "boss_preview")) return false;
    // Emptied first because loadPreviews merely adds and overwrites: ids absent from the new
    // answer would otherwise live on.
    m_previews.clear();
    loadPreviews(jsonMember(answer, "boss_preview"));
    return true;
}

void ZyMonsterConfHelper::readMonsterConf() {
    // An empty map stands for "not loaded", so a file without previews is read again on the next
    // call.
    if (!m_previews.empty()) return;
    Json::Value root;
    if (zycache::read(kMonsterConfFile, root) != zycache::ReadResult::kRead) return;
    loadPreviews(jsonMember(root, "boss_preview"));
}

// The table is keyed by the id as text, and "501" becomes 501. A table that is not an object
// leaves the map as it was.
void ZyMonsterConfHelper::loadPreviews(const Json::Value& table) {
    if (!table.isObject()) return;
    std::stringstream ss;
    for (auto it = table.begin(); it != table.end(); ++it)
        m_previews[convertToInt(ss, it.name())] = *it;
}

const Json::Value* ZyMonsterConfHelper::getMonsterConf(int monsterId) const {
    auto it = m_previews.find(monsterId);
    return it == m_previews.end() ? nullptr : &it->second;
}

bool ZyMonsterConfHelper::saveDungeonMonster(const Json::Value& answer) {
    return zycache::save(kDungeonMonsterFile, answer, "dungeon_monster");
}

// Needs the previews in memory, loaded by readMonsterConf or saveMonsterConf: getMonsterConf looks
// nowhere else, and with an empty map no boss qualifies and the result is -1.
int ZyMonsterConfHelper::getMonsterID(int mapId, int battleId) const {
    Json::Value root;
    switch (zycache::read(kDungeonMonsterFile, root)) {
    case zycache::ReadResult::kMissing: return 0;
    case zycache::ReadResult::kUnparsable: return -1;
    case zycache::ReadResult::kRead: break;
    }
    const std::string key = std::to_string(mapId);
    const Json::Value& map = jsonMember(jsonMember(root, "dungeon_monster"), key.c_str());
    const Json::Value& positions = jsonMember(map, "dung_positions");
    if (!positions.isArray()) return -1;
    std::stringstream ss;
    int found = -1;
    // The search runs on after a hit, so later bosses replace earlier ones. With bosses 501, 502,
    // 503 and previews for 501 and 502, the result is 502.
    for (const Json::Value& position : positions) {
        if (convertValueToInt(ss, jsonMember(position, "battle_id")) != battleId) continue;
        const Json::Value& bosses = jsonMember(position, "boss");
        // A matching position without a boss array is skipped rather than ending the search, as
        // another position may carry the same battle id.
        if (!bosses.isArray()) continue;
        for (const Json::Value& boss : bosses) {
            int id = convertValueToInt(ss, boss);
            if (getMonsterConf(id)) found = id;
        }
    }
    return found;
}

int ZyMonsterConfHelper::getMonsterConfVersion() const {
    return zycache::readVersion(kMonsterConfFile);
}

int ZyMonsterConfHelper::getDungeonMonsterVersion() const {
    return zycache::readVersion(kDungeonMonsterFile);
}
