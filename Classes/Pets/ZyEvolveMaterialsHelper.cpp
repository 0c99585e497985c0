// The evolution-side caches: reinforcement materials, evolution entries and extra evolutions.
#include "Pets/ZyEvolveMaterialsHelper.h"

#include <sstream>
#include <string>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/base/Values.h"

namespace {
// Each name is shared by the save, read and version methods of one helper, so changing it in one
// place keeps the three on the same file.
const char kReinforceFile[] = "PetReinforce";
const char kEvolveFile[] = "PetEvolve";
const char kExtraEvolveFile[] = "PetExtraEvolve";

// 0 without the file, -1 when it does not parse, else its version.
int readTable(const char* name, Json::Value& root) {
    // A result of 0 can mean a missing file or a stored version of 0, so callers that must tell
    // them apart also test whether root is null.
    switch (zycache::read(name, root)) {
    case zycache::ReadResult::kMissing: return 0;
    case zycache::ReadResult::kUnparsable: return -1;
    case zycache::ReadResult::kRead: break;
    }
    std::stringstream ss;
    return convertValueToInt(ss, jsonMember(root, "version"));
}

// The last form of an evolution chain, or -1 when the first id has no entry. An entry without
// an "evolve_out" is a last form itself.
int lastForm(const Json::Value& table, int confId) {
    std::stringstream ss;
    const Json::Value* entry = &jsonMember(table, std::to_string(confId).c_str());
    if (entry->isNull()) return -1;
    int current = confId;
    // The step limit is what ends a loop: with two entries, 1 to 2 and 2 to 1, the walk takes two
    // steps and returns 1 instead of running forever.
    for (unsigned steps = 0; steps < table.size() && !entry->isNull(); ++steps) {
        int next = convertValueToInt(ss, jsonMember(*entry, "evolve_out"));
        if (next == 0) break;
        current = next;
        entry = &jsonMember(table, std::to_string(current).c_str());
    }
    return current;
}
}  // namespace

bool ZyReinforceMaterialsHelper::savePetReinforceInfo(const Json::Value& answer) {
    return zycache::save(kReinforceFile, answer, "pet_reinforce");
}

int ZyReinforceMaterialsHelper::readPetReinforceInfo() {
    Json::Value root;
    zycache::ReadResult read = zycache::read(kReinforceFile, root);
    if (read == zycache::ReadResult::kMissing) return 0;
    // Clearing comes after the missing-file return but before the unparsable one, so a missing
    // file keeps the old ids while an unparsable file leaves the set empty.
    m_ids.clear();
    if (read == zycache::ReadResult::kUnparsable) return -1;
    std::stringstream ss;
    const Json::Value& ids = jsonMember(root, "pet_reinforce");
    // When the member is not an array the set stays empty, yet the version is still returned.
    // Repeated ids collapse into one.
    if (ids.isArray())
        for (const Json::Value& id : ids) m_ids.insert(convertValueToInt(ss, id));
    return convertValueToInt(ss, jsonMember(root, "version"));
}

int ZyReinforceMaterialsHelper::getPetReinforceVersion() const {
    return zycache::readVersion(kReinforceFile);
}

bool ZyEvolveMaterialsInfoHelper::savePetEvolveInfo(const Json::Value& answer) {
    return zycache::save(kEvolveFile, answer, "pet_evolve");
}

int ZyEvolveMaterialsInfoHelper::readPetEvolveInfo() {
    Json::Value root;
    int version = readTable(kEvolveFile, root);
    // Without a parsed root the entries already held stay untouched, and version is passed on as 0
    // or -1.
    if (root.isNull()) return version;
    const Json::Value& table = jsonMember(root, "pet_evolve");
    if (!table.isObject()) return version;
    std::stringstream ss;
    for (auto it = table.begin(); it != table.end(); ++it) {
        // The configuration id is the member's name, not a field of the entry.
        int confId = convertToInt(ss, it.name());
        ZyEvolveData* entry = ZyEvolveData::create();
        if (!entry) continue;
        entry->loadData(*it, confId);
        // The map's reference keeps the entry alive. Nothing is cleared beforehand, so ids absent
        // from the new file keep their earlier entries.
        m_entries[confId] = entry;
    }
    return version;
}

ZyEvolveData* ZyEvolveMaterialsInfoHelper::readPetEvolveInfo(int confId) const {
    auto it = m_entries.find(confId);
    // The pointer is borrowed from the map: reloading the table can replace the entry, so a caller
    // that keeps it across a reload must hold its own reference.
    return it == m_entries.end() ? nullptr : it->second.get();
}

int ZyEvolveMaterialsInfoHelper::getPetMaxEvolveConfID(int confId) const {
    Json::Value root;
    readTable(kEvolveFile, root);
    if (root.isNull()) return 0;
    int last = lastForm(jsonMember(root, "pet_evolve"), confId);
    // A negative result means the id has no entry, and such a pet counts as its own last form.
    return last < 0 ? confId : last;
}

int ZyEvolveMaterialsInfoHelper::getPetMaxEvolveRarity(int confId) const {
    Json::Value root;
    // Both tests are needed: a file whose version is 0 also makes readTable give 0, but its root
    // is not null and the walk goes on.
    if (readTable(kEvolveFile, root) == 0 && root.isNull()) return 0;
    int last = lastForm(jsonMember(root, "pet_evolve"), confId);
    if (last < 0) return -1;
    const Json::Value* entry = ZyPetHandBookHelper::sharedInstance()->getPetHandBook(last);
    if (!entry) return -1;
    ZyCardData* card = ZyCardData::create();
    if (!card) return -1;
    // A temporary card is filled from the handbook entry so that its own loading code interprets
    // the fields.
    card->loadData(*entry);
    return card->getPetStartLev();
}

int ZyEvolveMaterialsInfoHelper::getPetEvolveInfoVersion() const {
    return zycache::readVersion(kEvolveFile);
}

bool ZyPetExtraEvolveInfoHelper::savePetExtraEvolveInfo(const Json::Value& answer) {
    return zycache::save(kExtraEvolveFile, answer, "pet_extra_evolve");
}

int ZyPetExtraEvolveInfoHelper::getExtraEvolveOriginID(int confId) const {
    Json::Value root;
    if (readTable(kExtraEvolveFile, root) == 0 && root.isNull()) return 0;
    const Json::Value& table = jsonMember(root, "pet_extra_evolve");
    // Only the values are walked, never their keys, so an object and an array serve equally well.
    if (!table.isObject() && !table.isArray()) return -1;
    std::stringstream ss;
    int origin = -1;
    // The loop does not stop at a match, so a later one overrides: with 5 to 9 followed by 7 to 9,
    // asking for 9 gives 7.
    for (const Json::Value& entry : table)
        if (convertValueToInt(ss, jsonMember(entry, "evolve_out")) == confId)
            origin = convertValueToInt(ss, jsonMember(entry, "evolve_in"));
    return origin;
}

engine::Array* ZyPetExtraEvolveInfoHelper::GetAllExtraPetsConfIDArray() {
    Json::Value root;
    zycache::ReadResult read = zycache::read(kExtraEvolveFile, root);
    if (read == zycache::ReadResult::kMissing) return nullptr;
    if (read == zycache::ReadResult::kUnparsable) return m_extraIds;
    // Every call refills and returns the same array, so a result kept from an earlier call changes
    // too. The refill starts only once the file has been read.
    m_extraIds->removeAllObjects();
    const Json::Value& table = jsonMember(root, "pet_extra_evolve");
    if (table.isObject() || table.isArray()) {
        std::stringstream ss;
        for (const Json::Value& entry : table)
            m_extraIds->addObject(
                engine::Integer::create(convertValueToInt(ss, jsonMember(entry, "evolve_out"))));
    }
    return m_extraIds;
}

ZyEvolveData* ZyPetExtraEvolveInfoHelper::readPetExtraEvolveInfo(int confId) const {
    Json::Value root;
    if (zycache::read(kExtraEvolveFile, root) == zycache::ReadResult::kMissing) return nullptr;
    const Json::Value& table = jsonMember(root, "pet_extra_evolve");
    const Json::Value& entry = jsonMember(table, std::to_string(confId).c_str());
    ZyEvolveData* evolve = ZyEvolveData::create();
    if (!evolve) return nullptr;
    evolve->loadData(entry, confId);
    // An id without an entry still yields an object, so callers must test hasResult() as well as
    // null. The flag is set after loadData so that the entry's existence has the last word.
    evolve->setHasResult(!entry.isNull());
    return evolve;
}

int ZyPetExtraEvolveInfoHelper::getPetExtraEvolveInfoVersion() const {
    return zycache::readVersion(kExtraEvolveFile);
}
