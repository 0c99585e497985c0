// Fuzzes the configuration caches as the files on disk feed them: the same bytes stand for every
// cache file at once, and every reader and look-up must answer without a fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/ZyActivityData.h"
#include "Global/Utils/CommonFunctions.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyMapInfoHelper.h"
#include "PvE/ZyTreasureHelper.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

namespace {
// Each name is joined straight onto getDocumentPath() and its file gets the whole input. A cache
// whose file is not named here reads whatever the directory already holds, so a new reader below
// needs its file added.
const char* const kFiles[] = {
    "petHandBook", "petSkillConf",     "petHandBookIndex", "MonsterConf",    "DungeonMonster",
    "petExp",      "PetReinforce",     "PetEvolve",        "PetExtraEvolve", "MapInfo",
    "TreasureBox", "TreasureBoxIndex", "MapConf"};

// Drops the shared instances so that the next input is read from its own files and not answered
// from data an earlier input left in memory.
void purgeCaches() {
    ZyPetHandBookHelper::purgeInstance();
    ZyMonsterConfHelper::purgeInstance();
    ZyPetExpHelper::purgeInstance();
    ZyReinforceMaterialsHelper::purgeInstance();
    ZyEvolveMaterialsInfoHelper::purgeInstance();
    ZyPetExtraEvolveInfoHelper::purgeInstance();
    ZyMapInfoHelper::purgeInstance();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzRig();
    // Declared before the readers run, so autoreleased objects they hand back stay alive until
    // return. Its destructor runs after purgeCaches(), so nothing fetched below may be kept past
    // this call.
    engine::AutoreleasePool pool;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* name : kFiles)
        engine::FileUtils::writeFileAtomically(getDocumentPath() + name, bytes);
    // Every result is folded into a volatile, which keeps the compiler from dropping the look-ups
    // as unused. XOR also cannot overflow, whatever the values are.
    volatile long sum = 0;
    const int ids[] = {0, 1, 7, 101, 10000, 20001, -1};

    ZyPetHandBookHelper* handBook = ZyPetHandBookHelper::sharedInstance();
    handBook->readPetHandBook();
    sum = sum ^ handBook->getALLPetDataSource()->count() ^ handBook->getHandBookInfoVersion();
    for (int id : ids) sum = sum ^ (handBook->getPetHandBook(id) != nullptr);
    // Runs whatever the bytes held, so the update has to cope with a book that has no pet 1.
    handBook->updatePetHandBookData(1, "\"is_own\":\"0\"", "\"is_own\":\"1\"");
    handBook->updatePetIsGeted(handBook->getALLPetDataSource());

    ZyMonsterConfHelper* monsters = ZyMonsterConfHelper::sharedInstance();
    monsters->readMonsterConf();
    ZyPetExpHelper* exp = ZyPetExpHelper::sharedInstance();
    exp->readPetExp();
    ZyEvolveMaterialsInfoHelper* evolve = ZyEvolveMaterialsInfoHelper::sharedInstance();
    sum = sum ^ evolve->readPetEvolveInfo() ^
          ZyReinforceMaterialsHelper::sharedInstance()->readPetReinforceInfo();
    ZyPetExtraEvolveInfoHelper* extra = ZyPetExtraEvolveInfoHelper::sharedInstance();
    for (int id : ids) {
        // The look-up id doubles as the starting level and gain: for -1 the preview starts from
        // level -1 with a gain of -1, so out-of-range values reach it too.
        int level = id, gained = id;
        exp->getPreViewPetExp(id, level, gained, 1000000);
        sum = sum ^ monsters->getMonsterID(id, 1) ^ evolve->getPetMaxEvolveConfID(id) ^
              evolve->getPetMaxEvolveRarity(id) ^ extra->getExtraEvolveOriginID(id) ^
              (extra->readPetExtraEvolveInfo(id) != nullptr) ^ level ^ gained;
    }
    sum = sum ^ (extra->GetAllExtraPetsConfIDArray() != nullptr);

    ZyMapInfoHelper* maps = ZyMapInfoHelper::sharedInstance();
    if (const ZyMapInfoHelper::ChapterMap* chapters = maps->readAllMapInfo())
        sum = sum ^ chapters->size();
    // Asked even when readAllMapInfo() gave null, so it must answer with no chapters loaded.
    sum = sum ^ (maps->getFirstLevel(1) != nullptr);
    // The maps' weekly windows, asked whether and when they open.
    for (const auto& entry : maps->readMapWindows()) {
        for (engine::Object* o : *entry.second) {
            auto* window = static_cast<ZyWeeklyWindowData*>(o);
            // The operands of ^ have no fixed order, so remain may be read before isOpenNow()
            // runs; starting at 0 gives that read a defined value.
            int remain = 0;
            sum = sum ^ window->isOpenNow(remain) ^ remain ^ window->secondsUntilOpen();
        }
    }
    Json::Value box;
    sum = sum ^ ZyTreasureHelper::sharedInstance()->readTreasureInfo(1, 1, box);
    purgeCaches();
    return 0;
}
