// Fuzzes the player record as the player answer builds it: loading must leave every team slot
// empty or holding a pet of the bag, and every bag sort must keep the bag's cards.
#include <json/value.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzRig();
    ZyShell::install();  // the game wired as at launch
    engine::AutoreleasePool pool;
    Json::Value answer;
    if (!engine::parseJson(std::string(reinterpret_cast<const char*>(data), size), answer))
        return 0;
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    ZyPlayerData* player = ZyPlayerData::create();
    // Installed before loadData() so that code reached from the load that asks the manager for the
    // player gets this record.
    manager->setPlayerData(player);
    const bool loaded = player->loadData(answer);
    if (loaded) {
        // The baseline for the sorts below. They are checked by count only, so a changed order is
        // expected but a lost or doubled card aborts.
        const unsigned cards = player->getPetsBag()->count();
        volatile long sum = 0;
        for (int team = 0; team < ZyPlayerData::kTeams; ++team) {
            for (int slot = 0; slot < ZyPlayerData::kTeamSlots; ++slot) {
                ZyPetData* pet = player->getTeamPetByTeamNo(team, slot);
                if (pet && !player->getPetsBag()->containsObject(pet)) abort();
            }
            sum = sum ^ player->getTeamCostByTeamIndex(team) ^ player->getTeamHPByTeamIndex(team) ^
                  player->getTeamRecoverByTeamIndex(team) ^
                  player->getTeamFireAttackByTeamIndex(team) ^
                  player->getTeamDarkAttackByTeamIndex(team);
        }
        // Both flags are derived from the type: 0 and 6 set both, 2 only the first, 3 only the
        // second, and -1 neither, since its remainders are -1.
        for (int type = -1; type <= 11; ++type) {
            manager->setPlayerAllPetsDataSortType(type, type % 2 == 0, type % 3 == 0);
            if (player->getPetsBag()->count() != cards) abort();
        }
        sum = sum ^ player->hasMonthCard() ^ (player->getDifferentPetData(1, nullptr) != nullptr) ^
              (player->getPet(0) != nullptr);
    }
    // The manager and the static bag limit outlive this call, so they are reset whether or not the
    // load succeeded. The return on unparsed text comes before any of them is touched and needs no
    // reset. The sort type is set after the player is cleared, so that setter must accept having
    // no player.
    manager->setPlayerData(nullptr);
    manager->setPlayerAllPetsDataSortType(kDataSortCost, false, false);
    ZyPlayerData::sm_role_bag_max_conf = 1000;
    return 0;
}
