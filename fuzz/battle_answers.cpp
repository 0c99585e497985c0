// Fuzzes the answers of the battle, pet, team and summoning actions: the first byte picks an
// action, the rest is the body the server sends back to it and to every request that answer
// chains (the rewards after a dungeon, the team saves after the tutorial pet). Any body is
// handled without a fault, and the player's teams hold only pets of the bag.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "FuzzRig.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Values.h"
#include "engine/test/ScriptedTransport.h"

namespace {
using Send = std::function<void(ZyDataManager*, ZyPetData*, engine::Array*)>;

const Send kActions[] = {
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestHelpersData(1, 1); },
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestDungeonData(1, 1, "2"); },
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestDungeonRewardData(true); },
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestBattleSuccess(); },
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestReviveInBattle(); },
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestChangePetTeam(); },
    [](ZyDataManager* d, ZyPetData* p, engine::Array*) { d->requestPetEquip(p); },
    [](ZyDataManager* d, ZyPetData*, engine::Array* m) { d->requestPetReinforceData("5", m); },
    [](ZyDataManager* d, ZyPetData*, engine::Array* m) { d->requestPetEvolveData("5", m, 9999); },
    [](ZyDataManager* d, ZyPetData*, engine::Array* m) { d->requestSellPetData(m); },
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestOpenTreasureBox(1, 10); },
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestTreasureRelatedData(); },
    [](ZyDataManager* d, ZyPetData*, engine::Array*) { d->requestTutorialPet(157); },
};
const size_t kActionCount = sizeof kActions / sizeof kActions[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    engine::test::Rig& rig = fuzzRig();
    ZyShell::install();  // the game wired as at launch
    engine::AutoreleasePool pool;
    ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    if (!manager->getPlayerData()) {
        ZyPlayerData* player = ZyPlayerData::create();
        player->setRoleId(engine::String::create("1001"));
        manager->setPlayerData(player);
    }
    ZyPlayerData* player = manager->getPlayerData();
    if (!manager->getDungeonData()) manager->setDungeonData(ZyDungeonData::create());
    ZyPetData* pet = ZyPetData::create();
    Json::Value card;
    card["pet_id"] = "5";
    card["pet_conf_id"] = 3;
    pet->loadData(card);
    engine::Array* materials = engine::Array::create();
    materials->addObject(pet);

    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    kActions[data[0] % kActionCount](manager, pet, materials);
    // Bounded: an answer chains at most a few requests.
    for (int round = 0; round < 4 && rig.http()->unansweredCount() > 0; ++round) {
        for (size_t i = 0; i < rig.http()->jobCount(); ++i)
            if (!rig.http()->isAnswered(i)) rig.http()->reply(i, 200, body);
        rig.stepFrames(2);
    }
    // A dialog opened by a broken body is closed, so the next input is handled afresh.
    if (manager->isNetWorkErrorDialogShown()) manager->defaultCancalAction(nullptr);
    for (int team = 0; team < ZyPlayerData::kTeams; ++team)
        for (int slot = 0; slot < ZyPlayerData::kTeamSlots; ++slot) {
            ZyPetData* member = player->getTeamPetByTeamNo(team, slot);
            if (member && !player->getPetsBag()->containsObject(member)) abort();
        }
    return 0;
}
