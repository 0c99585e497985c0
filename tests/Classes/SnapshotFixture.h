// The battle-resume snapshot for tests: a player with a role id, raw record files, a whole set.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"

namespace snapshottest {

inline const char* const kRoleId = "20417";

// The data manager's player (made when there is none) gets the role id.
inline ZyPlayerData* givePlayerRole(const char* roleId = kRoleId) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    if (!data->getPlayerData()) data->setPlayerData(ZyPlayerData::create());
    data->getPlayerData()->setRoleId(engine::String::create(roleId));
    return data->getPlayerData();
}

inline std::string path(int n) {
    return ZyDungeonFullDataHelper::sharedInstance()->recordFileName(n);
}

inline void writeRecord(int n, const std::string& bytes) {
    ASSERT_FALSE(path(n).empty());
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(path(n), bytes));
}

// The file's bytes; "<missing>" when it is not there.
inline std::string readRecord(int n) {
    std::string bytes;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (path(n).empty() || !files->isFileExist(path(n)) || !files->getFileData(path(n), bytes))
        return "<missing>";
    return bytes;
}

// Little-endian 4-byte values back to back.
inline std::string ints(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        auto u = static_cast<unsigned>(v);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(u >> shift));
    }
    return bytes;
}

// The mark set for the player's role and every record file written whole (a fresh battle's
// set), so that wasInBattle holds; a test then replaces the files it is about.
inline void makeResumable() {
    givePlayerRole();
    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    snapshot->setInBattle(true);
    if (readRecord(ZyDungeonFullDataHelper::kRecordBasicData) == "<missing>")
        snapshot->saveBasicData();
    char board[ZyDungeonFullDataHelper::kBoardRows][ZyDungeonFullDataHelper::kBoardColumns] = {};
    snapshot->recordStoneMatrix(board);
    snapshot->recordCurrentLevel(0);
    snapshot->recordAttackSkillCoolDownTime({});
}

}  // namespace snapshottest
