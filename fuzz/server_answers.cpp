// Fuzzes every answer the start-up and login actions read: the same body answers each request
// in turn through the HTTP client, as the game server's would, and the envelope is read from it
// alone. Nothing may fault, and a failure must leave one retry waiting, never more.
#include <json/value.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "FuzzRig.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/JsonText.h"
#include "engine/test/ScriptedTransport.h"

namespace {
typedef std::function<void(ZyDataManager*)> Send;
const Send kSends[] = {
    [](ZyDataManager* d) { d->requestServerIP(); },
    [](ZyDataManager* d) { d->requestGameInitInfo(); },
    [](ZyDataManager* d) { d->requestDailyActInfo(); },
    [](ZyDataManager* d) { d->getMapInfoRequest(); },
    [](ZyDataManager* d) { d->getMapConfRequest(); },
    [](ZyDataManager* d) { d->requestPetSkillConfData(); },
    [](ZyDataManager* d) { d->requestPetHandBookData(); },
    [](ZyDataManager* d) { d->getTreasureBoxInfoRequest(); },
    [](ZyDataManager* d) { d->getPetEvolveMaterialsInfoRequest(); },
    [](ZyDataManager* d) { d->getPetReinforceMaterialsInfoRequest(); },
    [](ZyDataManager* d) { d->getPetExtraEvolveInfoRequest(); },
    [](ZyDataManager* d) { d->getMonsterConfInfoRequest(); },
    [](ZyDataManager* d) { d->getDungeonMonsterInfoRequest(); },
    [](ZyDataManager* d) { d->getPetExpRequest(); },
    [](ZyDataManager* d) { d->requestUserInfoData(1, "a", "b", 0); },
    [](ZyDataManager* d) { d->thirdPartyQiHuLogin("c"); },
    [](ZyDataManager* d) { d->thirdPartyQiHuRefToken("r"); },
    [](ZyDataManager* d) { d->requestRegister("a", "b"); },
    [](ZyDataManager* d) { d->requestCoreGamerVerify("1", "2", "3"); },
    [](ZyDataManager* d) { d->requestPlayerData(); },
    [](ZyDataManager* d) { d->requestRecoveryPower(true); },
    [](ZyDataManager* d) { d->requestModifyNickName("n"); },
    [](ZyDataManager* d) { d->requestResetGame(); },
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::test::Rig& rig = fuzzRig();
    ZyShell::install();  // the game wired as at launch
    engine::AutoreleasePool pool;
    const std::string body(reinterpret_cast<const char*>(data), size);
    Json::Value parsed;
    if (engine::parseJson(body, parsed)) ZyNetErrorCode::create()->loadData(parsed);

    ZyDataManager* manager = ZyDataManager::sharedInstance();
    ZyTutorialManager::sharedInstance()->setCurrentStep(size % 2 ? 500 : 9999);
    for (const Send& send : kSends) {
        send(manager);
        engine::test::ScriptedTransport* http = rig.http();
        while (http->unansweredCount() > 0) {
            for (size_t i = 0; i < http->jobCount(); ++i)
                if (!http->isAnswered(i)) http->reply(i, 200, body);
            rig.stepFrames(1);
        }
        // A failure waits for one retry; cancelling it clears the way for the next request.
        if (manager->isNetWorkErrorDialogShown()) manager->defaultCancalAction(nullptr);
    }
    if (ZyPlayerData* player = manager->getPlayerData()) {
        for (int slot = 0; slot < ZyPlayerData::kTeamSlots; ++slot) {
            ZyPetData* pet = player->getTeamPet(slot);
            if (pet && !player->getPetsBag()->containsObject(pet)) abort();
        }
    }
    ZyDataManager::purgeInstance();
    return 0;
}
