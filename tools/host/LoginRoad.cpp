// The host's login road: drives the data manager from the server address through the game start,
// the tables newer than their caches, the daily data, the account login and the player's data,
// printing each action's name and result (never a secret) as it goes.
#include "LoginRoad.h"

#include <cstdio>
#include <functional>
#include <sstream>

#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyMapInfoHelper.h"
#include "RoadFailure.h"

namespace {
struct Table {
    const char* version;
    const char* action;
    int caller;
    void (ZyDataManager::*request)();
    std::function<int()> cached;
};

const Table kTables[] = {
    {"map_list", "map.getList", ZyDataManager::kEventMapList, &ZyDataManager::getMapInfoRequest,
     [] { return ZyMapInfoHelper::sharedInstance()->getMapInfoVersion(); }},
    {"map_conf", "map.getConf", ZyDataManager::kEventMapConf, &ZyDataManager::getMapConfRequest,
     [] { return ZyMapInfoHelper::sharedInstance()->getMapConfVersion(); }},
    {"skill_conf", "pet.getpetskillconf", ZyDataManager::kEventSkillConf,
     &ZyDataManager::requestPetSkillConfData,
     [] { return ZyPetHandBookHelper::sharedInstance()->getSkillConfInfoVersion(); }},
    {"pet_image", "pet.getpetimagelist", ZyDataManager::kEventPetHandBook,
     &ZyDataManager::requestPetHandBookData,
     [] { return ZyPetHandBookHelper::sharedInstance()->getHandBookInfoVersion(); }},
    {"pet_evolve", "pet.getPetEvolve", ZyDataManager::kEventPetEvolveConf,
     &ZyDataManager::getPetEvolveMaterialsInfoRequest,
     [] { return ZyEvolveMaterialsInfoHelper::sharedInstance()->getPetEvolveInfoVersion(); }},
    {"pet_reinforce", "pet.getPetReinforce", ZyDataManager::kEventPetReinforceConf,
     &ZyDataManager::getPetReinforceMaterialsInfoRequest,
     [] { return ZyReinforceMaterialsHelper::sharedInstance()->getPetReinforceVersion(); }},
    {"pet_extra_evolve", "pet.getPetExtraEvolve", ZyDataManager::kEventPetExtraEvolveConf,
     &ZyDataManager::getPetExtraEvolveInfoRequest,
     [] { return ZyPetExtraEvolveInfoHelper::sharedInstance()->getPetExtraEvolveInfoVersion(); }},
    {"monster_conf", "pet.getMonsterConf", ZyDataManager::kEventMonsterConf,
     &ZyDataManager::getMonsterConfInfoRequest,
     [] { return ZyMonsterConfHelper::sharedInstance()->getMonsterConfVersion(); }},
    {"dungeon_monster", "pet.getDungeonMonster", ZyDataManager::kEventDungeonMonster,
     &ZyDataManager::getDungeonMonsterInfoRequest,
     [] { return ZyMonsterConfHelper::sharedInstance()->getDungeonMonsterVersion(); }},
    {"pet_exp", "pet.getPetExp", ZyDataManager::kEventPetExp, &ZyDataManager::getPetExpRequest,
     [] { return ZyPetExpHelper::sharedInstance()->getPetExpFileVersion(); }},
};
const int kTableCount = static_cast<int>(sizeof kTables / sizeof kTables[0]);

// Steps: 0 address, 1 game start, 2..11 tables, 12 daily, 13 login, 14 player, 15 done.
const int kFirstTable = 2;
const int kDaily = kFirstTable + kTableCount;
const int kLogin = kDaily + 1;
const int kPlayer = kLogin + 1;
}  // namespace

LoginRoad* LoginRoad::create(const std::string& server, const std::string& account,
                             const std::string& password) {
    auto* road = new LoginRoad();
    road->m_account = account;
    road->m_password = password;
    ZyDataManager::sharedInstance()->setServerIP(server);
    return engine::finishCreate(road, true);
}

LoginRoad::~LoginRoad() {
    unscheduleAllSelectors();
    if (ZyDataManager* data = engine::Singleton<ZyDataManager>::peek()) data->forgetTarget(this);
}

void LoginRoad::begin() {
    onEnter();  // a node in no scene, entered by hand so that it ticks
    scheduleUpdate();
    next();
}

void LoginRoad::expect(int caller, const char* action) {
    m_caller = caller;
    m_action = action;
    m_waiting = true;
    m_answered = false;
    m_failuresBefore = ZyDataManager::sharedInstance()->getLastFailure().count;
    ZyDataManager::sharedInstance()->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&LoginRoad::onAnswer), caller);
}

void LoginRoad::next() {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    if (m_step == 0) {
        expect(ZyDataManager::kEventServerAddress, "verify.getRequestUrl");
        data->requestServerIP();
    } else if (m_step == 1) {
        expect(ZyDataManager::kEventGameInit, "verify");
        data->requestGameInitInfo();
    } else if (m_step < kDaily) {
        const Json::Value& versions = m_versions;
        while (m_step < kDaily) {
            const Table& table = kTables[m_step - kFirstTable];
            // Any kind the server sends reads as a number or 0; asInt would throw on a text.
            std::stringstream ss;
            if (convertValueToInt(ss, jsonMember(versions, table.version)) > table.cached()) {
                expect(table.caller, table.action);
                (data->*table.request)();
                return;
            }
            std::printf("login road: %s cached\n", table.action);
            ++m_step;
        }
        next();
    } else if (m_step == kDaily) {
        expect(ZyDataManager::kEventDailyConf, "daily.verify");
        data->requestDailyActInfo();
    } else if (m_step == kLogin) {
        expect(ZyDataManager::kEventLogin, "user.login");
        engine::String* digest = encodePwd(m_password.c_str(), m_account.c_str());
        data->requestUserInfoData(1, m_account, digest ? digest->getString() : "", 0);
    } else if (m_step == kPlayer) {
        expect(ZyDataManager::kEventPlayerData, "user.getPlayer");
    } else {
        finish(true, "");
    }
}

void LoginRoad::onAnswer(engine::Object* object) {
    m_answered = true;
    m_waiting = false;
    if (m_step == 1)
        if (auto* init = dynamic_cast<ZyJsonResponse*>(object))
            m_versions = jsonMember(init->getValue(), "version");
    if (m_step == kLogin && !object) return finish(false, failureSince(m_failuresBefore, m_action));
    std::printf("login road: %s ok\n", m_action);
    ++m_step;
    next();
}

void LoginRoad::update(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    const ZyDataManager::RequestFailure& failure = data->getLastFailure();
    // A network failure anywhere, ours or a poll's, stops the road at its dialog.
    if (data->isNetWorkErrorDialogShown() || (failure.count > m_failuresBefore && !failure.refused))
        return finish(false, failureSince(m_failuresBefore, m_action));
    // A refusal drops the registration without calling back.
    if (m_waiting && !m_answered && !data->hasCallback(m_caller))
        return finish(false, failureSince(m_failuresBefore, m_action));
    if (m_elapsed > kBoundSeconds) return finish(false, std::string(m_action) + " stalled");
}

void LoginRoad::finish(bool ok, const std::string& how) {
    if (m_done) return;
    m_done = true;
    m_succeeded = ok;
    unscheduleUpdate();
    if (!ok) {
        std::printf("login road: %s\n", how.c_str());
        return;
    }
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    std::printf("login road: done, role %s with %u cards\n",
                player && player->getRoleId() ? player->getRoleId()->getCString() : "?",
                player ? player->getPetsBag()->count() : 0u);
}
