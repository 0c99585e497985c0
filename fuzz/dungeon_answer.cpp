// Fuzzes the dungeon answer as the server sends it: the floors it builds must replay the same
// from the choices they recorded without a draw, and the rewards, story entries and a dungeon
// model built on it must come without a fault.
// Seeds: fuzz/corpus/dungeon_answer
#include <json/value.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Battle/Model/ZyDungeonModel.h"
#include "FuzzRig.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/ZyDataManager.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/JsonText.h"
#include "engine/base/Values.h"

namespace {
std::vector<std::vector<int>> storedChoices(const Json::Value& snapshot) {
    std::vector<std::vector<int>> choices;
    for (const Json::Value& floor : snapshot["small_mons_indexes"]) {
        choices.emplace_back();
        for (const Json::Value& entry : floor) choices.back().push_back(entry.asInt());
    }
    return choices;
}

std::vector<DEF_LAYER_INFO> storedLayers(const Json::Value& snapshot) {
    std::vector<DEF_LAYER_INFO> layers;
    for (const Json::Value& l : snapshot["definite_layer"])
        layers.push_back({l["layer"].asInt(), l["type"].asInt(), l["array_index"].asInt()});
    return layers;
}

// The mark and a whole set of records for the player's role, so that a load with stored floors
// replays them.
void markResumable(ZyDungeonFullDataHelper* snapshot) {
    snapshot->setInBattle(true);
    char board[ZyDungeonFullDataHelper::kBoardRows][ZyDungeonFullDataHelper::kBoardColumns] = {};
    snapshot->recordStoneMatrix(board);
    snapshot->recordCurrentLevel(0);
    snapshot->recordAttackSkillCoolDownTime({});
    snapshot->saveBasicData();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzRig();
    ZyShell::install();  // the game wired as at launch
    engine::AutoreleasePool pool;
    Json::Value answer;
    if (!engine::parseJson(std::string(reinterpret_cast<const char*>(data), size), answer))
        return 0;

    ZyDataManager* manager = ZyDataManager::sharedInstance();
    if (!manager->getPlayerData()) {
        manager->setPlayerData(ZyPlayerData::create());
        manager->getPlayerData()->setRoleId(engine::String::create("1"));
    }
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    snapshot->setInBattle(false);
    srand48(static_cast<long>(size));
    ZyDungeonData* dungeon = ZyDungeonData::create();
    if (!dungeon->loadData(answer, nullptr, nullptr)) abort();
    Json::Value stored = snapshot->getSnapshot();
    std::vector<std::vector<int>> choices = storedChoices(stored);
    std::vector<DEF_LAYER_INFO> layers = storedLayers(stored);

    markResumable(snapshot);
    // An answer nested past what the parser takes saves a snapshot no resume reads back.
    if (snapshot->wasInBattle()) {
        srand48(7);
        long first = lrand48();
        srand48(7);
        ZyDungeonData* replayed = ZyDungeonData::create();
        replayed->loadData(answer, &layers, &choices);
        if (replayed->getSelectedMonsterIds() != dungeon->getSelectedMonsterIds()) abort();
        if (lrand48() != first) abort();
    }
    snapshot->setInBattle(false);

    dungeon->loadReward(answer);
    for (int point = 0; point < 4; ++point) {
        dungeon->getDungeonAdvScript(point);
        dungeon->getDungeonAdvTrigger(point);
    }
    ZyDataManager::sharedInstance()->setBattleReward(ZyBattleReward::create());
    if (ZyDungeonModel* model = ZyDungeonModel::create(dungeon)) {
        model->sortedAtkPrioEnemy(kPetPropertyFire);
        model->buildEnemyTurn(true, false);
        model->checkGoNextLevel();
    }
    return 0;
}
