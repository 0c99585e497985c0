// The battle-resume snapshot (stand-in: every record held in memory).
#include "Global/Data/ZyDungeonFullDataHelper.h"

#include <cstring>

#include "Battle/Model/ZyPetModel.h"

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
