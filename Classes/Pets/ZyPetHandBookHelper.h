// The handbook cache: every pet and equipment configuration by id, with its skills joined in.
#pragma once

#include <json/value.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

class ZyPetHandBookHelper : public engine::Object, public ZySingleton<ZyPetHandBookHelper> {
public:
    // Writes "petHandBook" from the answer's "version" and "pet_conf", then loads what it wrote
    // in place of the entries held; nothing is loaded when the file cannot be written.
    bool savePetHandBook(const Json::Value& answer);
    // Writes "petSkillConf" from the answer's "version" and "skill_conf"; loads nothing.
    bool savePetSkillConf(const Json::Value& answer);
    // Loads "petHandBook" with the skills of "petSkillConf" when no entry is loaded yet.
    void readPetHandBook();

    // The entry of a configuration id, null when unknown. Its skills are joined in on its first
    // look-up, so a load pays only for reading the tables.
    const Json::Value* getPetHandBook(int confId) const;
    // One full-grown card per entry in ascending configuration id: pets up to 9999, equipment
    // 10000..19999, none above. Built on first use after each load: only the handbook screens
    // ask for it.
    engine::Array* getALLPetDataSource() const;
    // Whether the card is in the bundled good-card list.
    bool checkGoodCard(int confId) const { return m_goodCards.count(confId) != 0; }

    // The files' "version"; -1 when missing or unparsable.
    int getHandBookInfoVersion() const;
    int getSkillConfInfoVersion() const;

    // Edits of entries of "petHandBook" as their compact text (`{"is_own":"0",...}`, members in
    // name order): an edit is kept when the entry still parses, goes into the file (written
    // through a temporary file) and into the entries held in memory.
    // Marks the entries of the pets' configuration ids as owned ("is_own" "1").
    void updatePetIsGeted(engine::Array* pets);
    // Replaces the first `oldText` in the entry of `confId`; true when it did.
    bool updatePetHandBookData(int confId, const std::string& oldText, const std::string& newText);
    // An entry as the edits see it.
    static std::string compactText(const Json::Value& entry);

private:
    friend class engine::Singleton<ZyPetHandBookHelper>;
    ZyPetHandBookHelper();

    struct Entry {
        Json::Value value;
        bool joined = false;
    };

    // Takes the entries out of a parsed "petHandBook" and the skills out of "petSkillConf".
    void loadEntries(Json::Value& root);
    void joinSkills(Entry& entry) const;
    void buildDataSource() const;
    // Runs `edit` over the compact text of each entry whose configuration id `wants`; true when
    // some edit was kept and written.
    template <class Wants, class Edit>
    bool editEntries(Wants wants, Edit edit);

    mutable std::map<int, Entry> m_entries;
    std::unordered_map<int, Json::Value> m_skills;
    engine::RefPtr<engine::Array> m_dataSource = engine::Array::create();
    mutable bool m_dataSourceBuilt = false;
    std::set<int> m_goodCards;
};
