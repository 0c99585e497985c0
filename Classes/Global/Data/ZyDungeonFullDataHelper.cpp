// The battle-resume snapshot (stand-in: every record held in memory).
#include "Global/Data/ZyDungeonFullDataHelper.h"

#include <cstring>

#include "Battle/Model/ZyPetModel.h"
#include "Global/Manager/ZyDataManager.h"

void ZyDungeonFullDataHelper::recordStoneMatrix(const char board[kBoardRows][kBoardColumns]) {
    m_board.assign(&board[0][0], &board[0][0] + kBoardRows * kBoardColumns);
    ++m_boardRecords;
}

bool ZyDungeonFullDataHelper::getStoneMatrix(char board[kBoardRows][kBoardColumns]) const {
    if (m_board.size() != static_cast<std::size_t>(kBoardRows * kBoardColumns)) return false;
    std::memcpy(&board[0][0], m_board.data(), m_board.size());
    return true;
}

void ZyDungeonFullDataHelper::recordCurrentLevelEnemyHP(engine::Array* enemies) {
    if (!enemies) return;
    m_enemyHP.clear();
    for (engine::Object* object : *enemies)
        if (auto* unit = dynamic_cast<ZyPetModel*>(object))
            m_enemyHP.push_back(unit->getCurrentHP());
}

void ZyDungeonFullDataHelper::recordCurrentLevelEnemyActionWait(engine::Array* enemies,
                                                                bool afterAttack) {
    if (!enemies) return;
    m_enemyWaits.clear();
    for (engine::Object* object : *enemies) {
        if (auto* unit = dynamic_cast<ZyPetModel*>(object))
            m_enemyWaits.push_back(unit->getActionWait() - (afterAttack ? 1 : 0));
    }
}

void ZyDungeonFullDataHelper::setDefiniteLayer(const std::vector<DEF_LAYER_INFO>& layers) {
    Json::Value list(Json::arrayValue);
    for (const DEF_LAYER_INFO& layer : layers) {
        Json::Value entry;
        entry["layer"] = layer.layer;
        entry["type"] = layer.type;
        entry["array_index"] = layer.array_index;
        list.append(entry);
    }
    m_snapshot["definite_layer"] = list;
}

void ZyDungeonFullDataHelper::setSmallMonsIndex(const std::vector<std::vector<int>>& choices) {
    Json::Value lists(Json::arrayValue);
    for (const std::vector<int>& floor : choices) {
        Json::Value list(Json::arrayValue);
        for (int entry : floor) list.append(entry);
        lists.append(list);
    }
    m_snapshot["small_mons_indexes"] = lists;
}

void ZyDungeonFullDataHelper::revertDeadMonters() const {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyDungeonData* dungeon = data->getDungeonData();
    ZyBattleReward* reward = data->getBattleReward();
    if (!dungeon || !reward) return;
    unsigned floorIndex = 0;
    unsigned count = 0;
    for (int index : m_dead) {
        engine::Array* floor = dungeon->getFloor(floorIndex);
        if (!floor) break;
        ++count;
        auto* enemy =
            index >= 0 ? floor->objectAtIndexAs<ZyPetData>(static_cast<unsigned>(index)) : nullptr;
        if (enemy) {
            reward->addCoins(enemy->getDropCoinsNum());
            if (enemy->getDropCoinsType() != 0)
                reward->addCoins(enemy->getDropCoinsBox());
            else if (enemy->getDropPetCount() != 0)
                reward->addCard(enemy->getDropPet());
        }
        if (count == floor->count()) {
            ++floorIndex;
            count = 0;
        }
    }
}
