// The pet experience-curve cache.
#include "Pets/ZyPetExpHelper.h"

#include <sstream>

#include "Global/Data/ZyCacheFile.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/ZyNumbers.h"

namespace {
const char kPetExpFile[] = "petExp";
}  // namespace

bool ZyPetExpHelper::savePetExp(const Json::Value& answer) {
    if (!zycache::save(kPetExpFile, answer, "pet_exp")) return false;
    // loadCurves merges into the map, so the old curves go first; this happens after the write has
    // succeeded, and a failed write keeps them.
    m_curves.clear();
    loadCurves(jsonMember(answer, "pet_exp"));
    return true;
}

void ZyPetExpHelper::readPetExp() {
    if (!m_curves.empty()) return;
    Json::Value root;
    if (zycache::read(kPetExpFile, root) != zycache::ReadResult::kRead) return;
    loadCurves(jsonMember(root, "pet_exp"));
}

void ZyPetExpHelper::loadCurves(const Json::Value& table) {
    if (!table.isObject()) return;
    std::stringstream ss;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it->isArray()) m_curves[convertToInt(ss, it.name())] = *it;
}

// Rows start at level 1, so level 5 reads element 4. Levels below 1 return 0 before the
// subtraction could wrap round as unsigned.
int ZyPetExpHelper::getPetLevelMaxExp(int level, int curveIndex) const {
    auto it = m_curves.find(curveIndex);
    if (it == m_curves.end()) return -1;
    if (level < 1) return 0;
    std::stringstream ss;
    const Json::Value& row = jsonElement(it->second, static_cast<unsigned>(level - 1));
    return convertValueToInt(ss, jsonMember(row, "pet_level_experience"));
}

// Pays each level's need out of the total while the total exceeds it. If levels 1, 2 and 3 need
// 100, 150 and 200, then level 1 with 80 plus 200 makes 280: 180 is left at level 2 and 30 at
// level 3, where it stops.
void ZyPetExpHelper::getPreViewPetExp(int curveIndex, int& level, int& exp, int addedExp) const {
    if (m_curves.find(curveIndex) == m_curves.end()) return;
    // Summed in 64 bits, since two large ints could overflow; the result is clamped back to int at
    // the end.
    int64_t total = static_cast<int64_t>(exp) + addedExp;
    if (level < kPreviewTopLevel) {
        int64_t need = getPetLevelMaxExp(level, curveIndex);
        while (need < total) {
            ++level;
            if (level >= kPreviewTopLevel) break;
            total -= need;
            need = getPetLevelMaxExp(level, curveIndex);
        }
    }
    exp = ZyClampToInt(total);
}

int ZyPetExpHelper::getPetExpFileVersion() const { return zycache::readVersion(kPetExpFile); }
