// The handbook cache: every pet and equipment configuration by id, with its skills joined in.
#include "Pets/ZyPetHandBookHelper.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/platform/FileUtils.h"

namespace {
const char kHandBookFile[] = "petHandBook";
const char kSkillConfFile[] = "petSkillConf";
const char kIndexFile[] = "petHandBookIndex";
const char kHandBookTempFile[] = "petHandBookTemp";
const char kIndexTempFile[] = "petHandBookIndexTemp";
const int kLastPetConfId = 9999;
const int kLastEquipConfId = 19999;

// A skill field holding a known, non-zero skill id becomes a one-element array of its record.
void joinSkill(std::stringstream& ss, Json::Value& entry, const char* key,
               const std::unordered_map<int, Json::Value>& skills) {
    if (!jsonHasMember(entry, key)) return;
    Json::Value& field = entry[key];
    if (!field.isNumeric() && !field.isString()) return;
    int id = convertValueToInt(ss, field);
    if (id == 0) return;
    auto it = skills.find(id);
    if (it == skills.end()) return;
    Json::Value joined(Json::arrayValue);
    joined.append(it->second);
    field.swap(joined);
}
}  // namespace

ZyPetHandBookHelper::ZyPetHandBookHelper() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string bytes;
    Json::Value root;
    const std::string path = files->fullPathForFilename("goodCardData");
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
    Json::Value root(Json::objectValue);
    root["pet_conf"] = jsonMember(answer, "pet_conf");
    m_entries.clear();
    loadEntries(root);
    return true;
}

bool ZyPetHandBookHelper::savePetSkillConf(const Json::Value& answer) {
    return zycache::save(kSkillConfFile, answer, "skill_conf");
}

void ZyPetHandBookHelper::readPetHandBook() {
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
        Entry& stored = m_entries[confId];
        stored.value.swap(entry);
        stored.joined = false;
    }
    m_dataSourceBuilt = false;
    m_dataSource->removeAllObjects();
}

void ZyPetHandBookHelper::joinSkills(Entry& entry) const {
    if (entry.joined) return;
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
        if (item.first > kLastEquipConfId) break;
        ZyCardData* card = item.first > kLastPetConfId
                               ? static_cast<ZyCardData*>(ZyEquipData::create())
                               : ZyPetData::create();
        if (!card) continue;
        joinSkills(item.second);
        card->loadData(item.second.value);
        const int top = card->getPetMaxLevel();
        card->setPetLevel(top);
        const int hp = card->getPetHP(top), atk = card->getPetAtk(top);
        const int recovery = card->getPetRecovery(top);
        card->setHpAtLevelOne(hp);
        card->setAtkAtLevelOne(atk);
        card->setRecoveryAtLevelOne(recovery);
        m_dataSource->addObject(card);
    }
}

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

template <class Edit>
bool ZyPetHandBookHelper::editIndexedEntries(Edit edit) {
    Json::Value index;
    if (zycache::read(kIndexFile, index) != zycache::ReadResult::kRead) return false;
    const Json::Value& elements = jsonMember(index, "indexes");
    std::string bytes;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = zycache::pathOf(kHandBookFile);
    if (!elements.isArray() || !files->isFileExist(path) || !files->getFileData(path, bytes))
        return false;

    std::stringstream ss;
    std::string copied;
    Json::Value newIndex(Json::objectValue);
    const Json::Value& version = jsonMember(index, "version");
    if (version.isString()) newIndex["version"] = version;
    Json::Value& newElements = newIndex["indexes"] = Json::Value(Json::arrayValue);
    bool changed = false;
    for (const Json::Value& element : elements) {
        // The index comes from a local file: a range past the handbook's end is cut to it.
        const int64_t size = static_cast<int64_t>(bytes.size());
        const int64_t start =
            std::clamp<int64_t>(convertValueToInt(ss, jsonMember(element, "startPos")), 0, size);
        const int64_t length = std::clamp<int64_t>(
            convertValueToInt(ss, jsonMember(element, "length")), 0, size - start);
        const int petIndex = convertValueToInt(ss, jsonMember(element, "petIndex"));
        std::string text = bytes.substr(static_cast<size_t>(start), static_cast<size_t>(length));
        if (edit(petIndex, text)) changed = true;
        Json::Value out(Json::objectValue);
        out["petIndex"] = petIndex;
        out["startPos"] = static_cast<Json::Int64>(copied.size());
        out["length"] = static_cast<Json::Int64>(text.size());
        newElements.append(out);
        copied += text;
    }
    if (!zycache::writeBytes(kHandBookTempFile, copied) ||
        !zycache::writeBytes(kIndexTempFile, zycache::styledText(newIndex)))
        return false;
    copyTempFileToUseFile();
    return changed;
}

void ZyPetHandBookHelper::updatePetIsGeted(engine::Array* pets) {
    if (!pets) return;
    std::set<int> owned;
    for (engine::Object* object : *pets)
        if (auto* card = dynamic_cast<ZyCardData*>(object)) owned.insert(card->getPetConfId());
    static const std::string kNotOwn = "\"is_own\":\"0\"";
    static const std::string kOwn = "\"is_own\":\"1\"";
    editIndexedEntries([&owned](int petIndex, std::string& text) {
        if (!owned.count(petIndex)) return false;
        size_t at = text.find(kNotOwn);
        if (at == std::string::npos) return false;
        text.replace(at, kNotOwn.size(), kOwn);
        return true;
    });
}

bool ZyPetHandBookHelper::updatePetHandBookData(int confId, const std::string& oldText,
                                                const std::string& newText) {
    if (oldText.empty()) return false;
    return editIndexedEntries([&](int petIndex, std::string& text) {
        if (petIndex != confId) return false;
        size_t at = text.find(oldText);
        if (at == std::string::npos) return false;
        text.replace(at, oldText.size(), newText);
        return true;
    });
}

void ZyPetHandBookHelper::copyTempFileToUseFile() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::pair<const char*, const char*> moves[] = {{kHandBookTempFile, kHandBookFile},
                                                         {kIndexTempFile, kIndexFile}};
    for (const auto& move : moves) {
        std::string bytes;
        const std::string from = zycache::pathOf(move.first);
        if (!ZY_ASSERT(files->isFileExist(from) && files->getFileData(from, bytes))) continue;
        if (!ZY_ASSERT(zycache::writeBytes(move.second, bytes))) continue;
        zycache::remove(move.first);
    }
}
