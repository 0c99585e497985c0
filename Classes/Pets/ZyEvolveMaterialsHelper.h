// The evolution-side caches: reinforcement materials, evolution entries and extra evolutions.
#pragma once

#include <json/value.h>

#include <map>
#include <set>

#include "Global/Data/ZyEvolveData.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

// The configuration ids that serve only as reinforcement material.
class ZyReinforceMaterialsHelper : public engine::Object,
                                   public ZySingleton<ZyReinforceMaterialsHelper> {
public:
    // Writes "PetReinforce" from the answer's "version" and "pet_reinforce".
    bool savePetReinforceInfo(const Json::Value& answer);
    // Refills the set from "PetReinforce"; gives its version, -1 when it does not parse and 0
    // without the file (the set is then left as it was).
    int readPetReinforceInfo();
    bool isReinforceIndex(int confId) const { return m_ids.count(confId) != 0; }
    int getPetReinforceVersion() const;

private:
    std::set<int> m_ids;
};

// Every pet's evolution entry, and the walk along evolution chains.
class ZyEvolveMaterialsInfoHelper : public engine::Object,
                                    public ZySingleton<ZyEvolveMaterialsInfoHelper> {
public:
    // Writes "PetEvolve" from the answer's "version" and "pet_evolve".
    bool savePetEvolveInfo(const Json::Value& answer);
    // Loads an entry per member of "pet_evolve", replacing those held under the same id; gives
    // the version, -1 when it does not parse, 0 without the file.
    int readPetEvolveInfo();
    // The entry held for a configuration id, null when none.
    ZyEvolveData* readPetEvolveInfo(int confId) const;
    // Reads the file anew and follows "evolve_out" to the last form: the id itself when it has
    // no entry, 0 without a readable file. A chain that loops ends after as many steps as the
    // table has entries.
    int getPetMaxEvolveConfID(int confId) const;
    // The "pet_start_lev" of the last form's handbook entry: -1 when the id has no entry (or the
    // file does not parse) or the last form is not in the handbook, 0 without the file.
    int getPetMaxEvolveRarity(int confId) const;
    int getPetEvolveInfoVersion() const;

private:
    std::map<int, engine::RefPtr<ZyEvolveData>> m_entries;
};

// Extra evolutions, answered straight from their file.
class ZyPetExtraEvolveInfoHelper : public engine::Object,
                                   public ZySingleton<ZyPetExtraEvolveInfoHelper> {
public:
    // Writes "PetExtraEvolve" from the answer's "version" and "pet_extra_evolve".
    bool savePetExtraEvolveInfo(const Json::Value& answer);
    // The "evolve_in" of the last entry whose "evolve_out" is the id; -1 when none or
    // unparsable, 0 without the file.
    int getExtraEvolveOriginID(int confId) const;
    // The helper's array refilled with every entry's "evolve_out" (engine integers); null
    // without the file; an unparsable file leaves the array as it was.
    engine::Array* GetAllExtraPetsConfIDArray();
    // A new entry (autoreleased) from "pet_extra_evolve"[id], marked as having a result when that
    // entry exists; null without the file.
    ZyEvolveData* readPetExtraEvolveInfo(int confId) const;
    int getPetExtraEvolveInfoVersion() const;

private:
    engine::RefPtr<engine::Array> m_extraIds = engine::Array::create();
};
