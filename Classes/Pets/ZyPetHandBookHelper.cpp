// The handbook cache: every pet and equipment configuration by id, with its skills joined in.
#include "Pets/ZyPetHandBookHelper.h"

#include <json/writer.h>

#include <algorithm>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/platform/FileUtils.h"

namespace {
// Keeps the pet and equipment configuration table both in a cache file and in a map by
// configuration id. A server answer is written to the file first and then loaded; otherwise
// readPetHandBook fills the map from the file. Look-ups and the card list join the skill records
// into an entry the first time it is needed. Edits go through the file as text and are then
// carried over to the map. Each load or edit that changes the map also empties the card list,
// which is rebuilt when it is next asked for.
const char kHandBookFile[] = "petHandBook";
const char kSkillConfFile[] = "petSkillConf";
// A byte index of the handbook that older versions kept beside it; it goes with the first edit.
const char kIndexFile[] = "petHandBookIndex";
// These two match the compact text byte for byte: no blank around the colon and the value in
// quotes. An entry holding the number 0 instead of the string "0" is not matched.
const char kNotOwnText[] = "\"is_own\":\"0\"";
const char kOwnText[] = "\"is_own\":\"1\"";
const int kLastPetConfId = 9999;
const int kLastEquipConfId = 19999;

// A skill field holding a known, non-zero skill id becomes a one-element array of its record.
void joinSkill(std::stringstream& ss, Json::Value& entry, const char* key,
               const std::unordered_map<int, Json::Value>& skills) {
    if (!jsonHasMember(entry, key)) return;
    Json::Value& field = entry[key];
    // A field that is already an array is left alone, so a joined field cannot be joined again.
    // With a record for skill 12, "skill":"12" becomes "skill":[{...}]; without one it stays "12".
    if (!field.isNumeric() && !field.isString()) return;
    int id = convertValueToInt(ss, field);
    if (id == 0) return;
    auto it = skills.find(id);
    if (it == skills.end()) return;
    Json::Value joined(Json::arrayValue);
    // The record is copied, not moved, because several entries may use the same skill.
    joined.append(it->second);
    field.swap(joined);
}
bool replaceFirst(std::string& text, const std::string& oldText, const std::string& newText) {
    const size_t at = text.find(oldText);
    if (at == std::string::npos) return false;
    text.replace(at, oldText.size(), newText);
    return true;
}
}  // namespace

ZyPetHandBookHelper::ZyPetHandBookHelper() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string bytes;
    Json::Value root;
    const std::string path = files->fullPathForFilename("goodCardData");
    // On any failure the good-card set stays empty, and checkGoodCard then answers false for every
    // id.
    if (!files->isFileExist(path) || !files->getFileData(path, bytes) ||
        !parseJsonText(bytes, root))
        return;
    std::stringstream ss;
    const Json::Value& ids = jsonMember(root, "index");
    if (ids.isArray())
        for (const Json::Value& id : ids) m_goodCards.insert(convertValueToInt(ss, id));
}

bool ZyPetHandBookHelper::savePetHandBook(const Json::Value& answer) {
    if (!zycache::save(kHandBookFile, answer, "pet_conf")) return false;
    // loadEntries moves the values out of the tree it is given, so it gets a copy and the caller's
    // answer stays whole.
    Json::Value root(Json::objectValue);
    root["pet_conf"] = jsonMember(answer, "pet_conf");
    // loadEntries merges by id. Without the clear, ids that the new table has dropped would live
    // on.
    m_entries.clear();
    loadEntries(root);
    return true;
}

bool ZyPetHandBookHelper::savePetSkillConf(const Json::Value& answer) {
    return zycache::save(kSkillConfFile, answer, "skill_conf");
}

void ZyPetHandBookHelper::readPetHandBook() {
    // An empty map counts as not loaded, so a failed read is tried again on the next call.
    if (!m_entries.empty()) return;
    Json::Value root;
    if (zycache::read(kHandBookFile, root) != zycache::ReadResult::kRead) return;
    loadEntries(root);
}

void ZyPetHandBookHelper::loadEntries(Json::Value& root) {
    if (!jsonHasMember(root, "pet_conf")) return;
    Json::Value& table = root["pet_conf"];
    if (!table.isArray() && !table.isObject()) return;
    std::stringstream ss;
    // The skills are replaced as a whole. If their file cannot be read the map stays empty and
    // entries keep bare skill ids.
    m_skills.clear();
    Json::Value skillRoot;
    if (zycache::read(kSkillConfFile, skillRoot) == zycache::ReadResult::kRead &&
        jsonHasMember(skillRoot, "skill_conf")) {
        Json::Value& list = skillRoot["skill_conf"];
        if (list.isArray() || list.isObject())
            for (Json::Value& skill : list)
                m_skills[convertValueToInt(ss, jsonMember(skill, "skill_id"))].swap(skill);
    }
    for (Json::Value& entry : table) {
        if (!entry.isObject()) continue;
        int confId = convertValueToInt(ss, jsonMember(entry, "pet_conf_id"));
        // When an id occurs twice in the table, the later entry replaces the earlier one.
        Entry& stored = m_entries[confId];
        // Swapping moves the whole subtree without a deep copy, which leaves the parsed table
        // hollow.
        stored.value.swap(entry);
        stored.joined = false;
    }
    m_dataSourceBuilt = false;
    // The array object itself is kept, so whoever holds it sees it emptied now and refilled by the
    // next build.
    m_dataSource->removeAllObjects();
}

void ZyPetHandBookHelper::joinSkills(Entry& entry) const {
    if (entry.joined) return;
    // Set even when a skill is unknown: the join is not tried again until the entry is replaced.
    entry.joined = true;
    std::stringstream ss;
    joinSkill(ss, entry.value, "skill", m_skills);
    joinSkill(ss, entry.value, "l_skill", m_skills);
}

engine::Array* ZyPetHandBookHelper::getALLPetDataSource() const {
    if (!m_dataSourceBuilt) buildDataSource();
    return m_dataSource;
}

void ZyPetHandBookHelper::buildDataSource() const {
    m_dataSourceBuilt = true;
    m_dataSource->removeAllObjects();
    for (auto& item : m_entries) {
        // The map runs in ascending id, so the first id past the range ends the loop. 9999 makes a
        // pet card, 10000 and 19999 equipment cards, and 20000 stops.
        if (item.first > kLastEquipConfId) break;
        ZyCardData* card = item.first > kLastPetConfId
                               ? static_cast<ZyCardData*>(ZyEquipData::create())
                               : ZyPetData::create();
        if (!card) continue;
        // Must come before loadData, so that the card is given skill records instead of bare ids.
        joinSkills(item.second);
        card->loadData(item.second.value);
        const int top = card->getPetMaxLevel();
        card->setPetLevel(top);
        // All three values are read at the top level before any level-one value is overwritten, so
        // no reading depends on a value already replaced.
        const int hp = card->getPetHP(top), atk = card->getPetAtk(top);
        const int recovery = card->getPetRecovery(top);
        card->setHpAtLevelOne(hp);
        card->setAtkAtLevelOne(atk);
        card->setRecoveryAtLevelOne(recovery);
        m_dataSource->addObject(card);
    }
}

// The pointer leads into the map. A new save clears the map and an edit can replace or erase the
// entry, so use it at once and do not keep it.
const Json::Value* ZyPetHandBookHelper::getPetHandBook(int confId) const {
    auto it = m_entries.find(confId);
    if (it == m_entries.end()) return nullptr;
    joinSkills(it->second);
    return &it->second.value;
}

int ZyPetHandBookHelper::getHandBookInfoVersion() const {
    return zycache::readVersion(kHandBookFile);
}

int ZyPetHandBookHelper::getSkillConfInfoVersion() const {
    return zycache::readVersion(kSkillConfFile);
}

std::string ZyPetHandBookHelper::compactText(const Json::Value& entry) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, entry);
}

template <class Wants, class Edit>
bool ZyPetHandBookHelper::editEntries(Wants wants, Edit edit) {
    // The edit starts from the file and not from m_entries, whose values may have skill records
    // joined in; writing those back would put records where the file has ids.
    Json::Value root;
    if (zycache::read(kHandBookFile, root) != zycache::ReadResult::kRead ||
        !jsonHasMember(root, "pet_conf"))
        return false;
    Json::Value& table = root["pet_conf"];
    if (!table.isArray() && !table.isObject()) return false;
    std::stringstream ss;
    // The entries edited, by the id they had, to change in memory once the file is written.
    std::vector<std::pair<int, Json::Value>> edited;
    for (Json::Value& entry : table) {
        if (!entry.isObject()) continue;
        const int confId = convertValueToInt(ss, jsonMember(entry, "pet_conf_id"));
        // Only the entries asked for are written out as text.
        if (!wants(confId)) continue;
        std::string text = compactText(entry);
        if (!edit(text)) continue;
        // An edit that leaves no entry behind is not kept.
        Json::Value changed;
        if (!parseJsonText(text, changed) || !changed.isObject()) continue;
        entry = changed;
        edited.emplace_back(confId, changed);
    }
    // With no edit kept, the file is not rewritten. When writing fails, memory is left as it was,
    // so the two still agree.
    if (edited.empty() || !zycache::writeBytes(kHandBookFile, zycache::styledText(root)))
        return false;
    // A byte index of the old file would point into the new one wrongly.
    zycache::remove(kIndexFile);
    if (m_entries.empty()) return true;  // not loaded: the next load reads the new file
    for (auto& change : edited) {
        const int confId = convertValueToInt(ss, jsonMember(change.second, "pet_conf_id"));
        // An edit may change the id itself: if 12 becomes 13, the entry under 12 is erased and the
        // new one stored under 13.
        if (confId != change.first) m_entries.erase(change.first);
        Entry& entry = m_entries[confId];
        entry.value.swap(change.second);
        // The new value comes from the file with bare skill ids, so the next look-up has to join
        // it again.
        entry.joined = false;
    }
    m_dataSourceBuilt = false;
    m_dataSource->removeAllObjects();
    return true;
}

void ZyPetHandBookHelper::updatePetIsGeted(engine::Array* pets) {
    if (!pets) return;
    std::set<int> owned;
    for (engine::Object* object : *pets)
        if (auto* card = dynamic_cast<ZyCardData*>(object)) owned.insert(card->getPetConfId());
    if (owned.empty()) return;
    // An entry already marked as owned does not contain the searched text, so a call with nothing
    // but owned pets writes nothing.
    editEntries([&owned](int confId) { return owned.count(confId) != 0; },
                [](std::string& text) { return replaceFirst(text, kNotOwnText, kOwnText); });
}

bool ZyPetHandBookHelper::updatePetHandBookData(int confId, const std::string& oldText,
                                                const std::string& newText) {
    // An empty search text would be found at position 0 and put the new text in front of the
    // entry.
    if (oldText.empty()) return false;
    return editEntries([confId](int id) { return id == confId; },
                       [&](std::string& text) { return replaceFirst(text, oldText, newText); });
}
