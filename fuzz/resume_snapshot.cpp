// Fuzzes the battle-resume snapshot as a set: the input holds the twelve record files, split at
// "@@\n" (missing parts are missing files), and the check, every reader, the rebuild of the
// dungeon and the battle models' restore must answer without a fault. A set that passes the
// check must read back whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "FuzzRig.h"
#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "ZyShell.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefaults.h"

namespace {
// Used both as the player's role id and as the value under kInBattleKey, so the battle mark names
// the player who is installed.
const char* const kRoleId = "4242";
const std::string kSeparator = "@@\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzRig();
    ZyShell::install();  // the game wired as at launch
    engine::AutoreleasePool pool;
    const std::string input(reinterpret_cast<const char*>(data), size);
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    ZyPlayerData* player = ZyPlayerData::create();
    player->setRoleId(engine::String::create(kRoleId));
    manager->setPlayerData(player);
    ZyTutorialManager::sharedInstance()->setCurrentStep(9999);
    engine::UserDefaults::getInstance()->setStringForKey(ZyDungeonFullDataHelper::kInBattleKey,
                                                         kRoleId);

    ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
    std::size_t start = 0;
    // Start past the end means the parts have run out. For "a@@\nb" (5 bytes) the first file gets
    // "a" and start becomes 4, the second gets "b" and start becomes 8, and the other files are
    // removed. With "a@@\n" start equals the size, 4, so the second file is written empty rather
    // than removed.
    for (int n = 0; n < ZyDungeonFullDataHelper::kRecordFileCount; ++n) {
        const std::string path = snapshot->recordFileName(n);
        if (start > input.size()) {
            // Removal matters because a file from the previous input would otherwise stand in for
            // the missing part.
            std::remove(path.c_str());
            continue;
        }
        std::size_t end = input.find(kSeparator, start);
        if (end == std::string::npos) end = input.size();
        engine::FileUtils::writeFileAtomically(path, input.substr(start, end - start));
        start = end + kSeparator.size();
    }

    volatile long sum = 0;
    // Taken before any reader or rewrite, so it judges the files exactly as the input gave them.
    const bool whole = snapshot->wasInBattle();
    char board[ZyDungeonFullDataHelper::kBoardRows][ZyDungeonFullDataHelper::kBoardColumns];
    const bool boardRead = snapshot->getStoneMatrix(board);
    if (whole && !boardRead) abort();
    sum = sum ^ snapshot->getPlayerHP() ^ snapshot->getCurrentLevel();
    for (const std::vector<int>& list :
         {snapshot->getDeadMonsters(), snapshot->getCurrentLevelEnemyHP(),
          snapshot->getCurrentLevelEnemyActionWait(), snapshot->getAttackSkillCoolDownTime()})
        sum = sum ^ static_cast<long>(list.size());
    Json::Value records;
    Json::Value configs;
    snapshot->getEnemyBuffEffectTime(records, configs);
    if (!records.isArray() || !configs.isObject()) abort();
    // Both values still hold the enemy's result here, so this reader must also leave an array and
    // an object when handed filled ones.
    snapshot->getPlayerBuffEffectTime(records, configs);
    if (!records.isArray() || !configs.isObject()) abort();

    // A kill list re-written is read back as it was.
    const std::vector<int> dead = snapshot->getDeadMonsters();
    // The list is a copy, since the loop rewrites the record it came from. The comparison covers
    // order and repeats: a list of 3, 3 must come back as 3, 3.
    if (whole) {
        manager->setResuming(false);
        snapshot->setInBattle(true);
        for (int index : dead) snapshot->addDeadMonter(index);
        if (snapshot->getDeadMonsters() != dead) abort();
    }

    // Works on the files as the rewrite above left them. Success promises the resuming flag and
    // dungeon data, which the steps below depend on; kills are reverted first so that both models
    // are built from the adjusted dungeon.
    if (manager->resumeBattle()) {
        if (!manager->isResuming() || !manager->getDungeonData()) abort();
        snapshot->revertDeadMonters(manager->getDungeonData(), manager->getBattleReward());
        ZyDungeonModel* dungeon = ZyDungeonModel::create(manager->getDungeonData());
        sum = sum ^ (dungeon != nullptr);
        ZyStoneBoardModel* stones = ZyStoneBoardModel::create(manager->getDungeonData());
        stones->initBoard();
    }
    // Clears the shared state on both outcomes, so the next input does not start in a resumed
    // battle. The mark under kInBattleKey is left alone because each run sets it again at the
    // start.
    manager->clearCallback(ZyDataManager::kEventDungeon);
    manager->setResuming(false);
    manager->setChosenHelper(nullptr);
    manager->getHelperList()->removeAllObjects();
    manager->setDungeonData(nullptr);
    manager->setBattleReward(nullptr);
    manager->setPlayerData(nullptr);
    ZyDungeonFullDataHelper::purgeInstance();
    return 0;
}
