// The battle-resume snapshot: file names and layouts, the in-battle mark, the kill re-credit and
// the rebuild of the dungeon.
#include "Global/Data/ZyDungeonFullDataHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../Battle/Model/BattleFixtures.h"
#include "../../DungeonFixture.h"
#include "../../JsonFixture.h"
#include "../../SnapshotFixture.h"
#include "Battle/Model/ZyPetModel.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Utils/CommonFunctions.h"
#include "engine/platform/UserDefaults.h"
#include "engine/test/Rig.h"

using namespace snapshottest;
using Snapshot = ZyDungeonFullDataHelper;

namespace {

// Checks the records both through the helper's own readers and as raw bytes on disk, since a later
// run has only the files and the stored mark to go by. The role set in SetUp matters because file
// names end in the role id.
class ZyDungeonFullDataHelperTest : public ::testing::Test {
protected:
    void SetUp() override { givePlayerRole(); }
    // Fetched anew on each use: several tests purge the instance, and a pointer kept across that
    // would be stale.
    static Snapshot* snapshot() { return Snapshot::sharedInstance(); }
    // The "?" default tells a key that was never stored from the values written to it, which are a
    // role id, "Yes" or "No".
    static std::string mark() {
        return engine::UserDefaults::getInstance()->getStringForKey(Snapshot::kInBattleKey, "?");
    }
    // Every file under `dir`, recursively, relative to it.
    static std::vector<std::string> filesUnder(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file())
                names.push_back(std::filesystem::relative(entry.path(), dir).string());
        return names;
    }
    // The kind decides whether a team effect is worth storing, while the type id is what goes into
    // the record and serves as the key of its configuration. Turns are set after initWithData, so
    // the value given here is the one that counts.
    static battletest::FakeEffect* effect(int kind, int typeId, int turns, int damage,
                                          const char* config) {
        battletest::FakeEffect* e = battletest::FakeEffect::create(kind);
        e->initWithData(testjson::parse(config));
        e->setFactoryTypeId(typeId);
        e->setEffectTime(turns);
        e->damage = damage;
        return e;
    }
    engine::test::Rig rig;
};

}  // namespace

// An accepted role id is a short run of digits, because it becomes part of a file name. With any
// other id the helper has no file name, writes no record and reads its defaults.
TEST_F(ZyDungeonFullDataHelperTest, RoleIdsThatAreNoPlainNumberMakeNoPath) {
    // The id with the embedded null is split into two literals because "\03" would be read as one
    // octal escape. Its length of 4 is given because the constructor would otherwise stop at the
    // null. The last entry has 21 digits: plain, but too long.
    const std::string bad[] = {"/../../escape",
                               "../escape",
                               "12/34",
                               std::string("12\0"
                                           "3",
                                           4),
                               "",
                               "12a",
                               " 12",
                               "123456789012345678901"};
    // The writable path ends in a slash. The first parent_path() only drops that slash, and the
    // second gives the directory above.
    const std::filesystem::path parent =
        std::filesystem::path(rig.writablePath()).parent_path().parent_path();
    // With this directory in place, the team HP file of role "/../../escape" would be
    // parent/escape.
    std::filesystem::create_directory(rig.writablePath() +
                                      "tempIOSorAndroid_paymentConf0xefca780d_");
    for (const std::string& id : bad) {
        ZyDataManager::sharedInstance()->getPlayerData()->setRoleId(engine::String::create(id));
        // A new instance for each id, so nothing kept in memory from the previous one can answer.
        Snapshot::purgeInstance();
        EXPECT_FALSE(isPlainRoleId(id));
        EXPECT_EQ(snapshot()->recordFileName(Snapshot::kRecordPlayerHP), "");
        // Goes through several ways of writing. Without a file name they must be harmless, and the
        // reads below report -1 and no battle.
        snapshot()->setInBattle(true);
        snapshot()->recordPlayerHP(5);
        snapshot()->addDeadMonter(1);
        snapshot()->saveBasicData();
        EXPECT_EQ(snapshot()->getPlayerHP(), -1);
        EXPECT_FALSE(snapshot()->wasInBattle());
    }
    // Setting the mark may write preferences, so files starting with "prefs" are expected. rfind
    // with position 0 tests for a prefix. Any other name is a record that slipped through.
    for (const std::string& name : filesUnder(rig.writablePath()))
        EXPECT_EQ(name.rfind("prefs", 0), 0u) << name << " written";
    // remove() deletes a directory only if it is empty, so it would also fail if a record had
    // landed inside.
    std::filesystem::remove(rig.writablePath() + "tempIOSorAndroid_paymentConf0xefca780d_");
    EXPECT_FALSE(std::filesystem::exists(parent / "escape")) << "nothing written outside";

    givePlayerRole("7");
    Snapshot::purgeInstance();
    // The role id is appended directly to one name and after a dot to the other. Both names must
    // stay as they are, or battles already saved on a device would no longer be found.
    EXPECT_EQ(snapshot()->recordFileName(Snapshot::kRecordPlayerHP),
              rig.writablePath() + "tempIOSorAndroid_paymentConf0xefca780d_7");
    EXPECT_EQ(snapshot()->recordFileName(Snapshot::kRecordPlayerBuffConfig),
              rig.writablePath() + "_unuse_TemporaryFileForCrashDumpJsonValue.7");
}

TEST_F(ZyDungeonFullDataHelperTest, IntegerRecordsAreLittleEndianWithoutHeader) {
    // Cell values equal their column number, so the file must read 0 to 5 over and over. This
    // shows one byte per cell, row after row, with no header in front.
    char board[Snapshot::kBoardRows][Snapshot::kBoardColumns];
    for (int row = 0; row < Snapshot::kBoardRows; ++row)
        for (int column = 0; column < Snapshot::kBoardColumns; ++column)
            board[row][column] = static_cast<char>((row * 6 + column) % 6);
    snapshot()->recordStoneMatrix(board);
    std::string expectedBoard;
    for (int i = 0; i < 60; ++i) expectedBoard.push_back(static_cast<char>(i % 6));
    EXPECT_EQ(readRecord(Snapshot::kRecordStoneMatrix), expectedBoard);

    // A negative value shows the two's complement form: -2 becomes fe ff ff ff.
    snapshot()->recordPlayerHP(-2);
    EXPECT_EQ(readRecord(Snapshot::kRecordPlayerHP), std::string("\xfe\xff\xff\xff", 4));
    // Four different bytes make the order visible: the lowest, 04, comes first. The level and
    // floor getters both read this one record.
    snapshot()->recordCurrentLevel(0x01020304);
    EXPECT_EQ(readRecord(Snapshot::kRecordCurrentLevel), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(snapshot()->getCurrentLevel(), 0x01020304);
    EXPECT_EQ(snapshot()->getCurrentFloor(), 0x01020304);

    // Starting a battle empties the kill list, so the two kills below are its whole content. 300
    // does not fit in one byte and shows that full integers are appended.
    snapshot()->setInBattle(true);
    snapshot()->addDeadMonter(2);
    snapshot()->addDeadMonter(300);
    EXPECT_EQ(readRecord(Snapshot::kRecordDeadMonsters), ints({2, 300}));

    engine::Array* enemies = engine::Array::create();
    battletest::Card c;
    c.hp = 700;
    ZyPetModel* a = ZyPetModel::createWithCard(0, battletest::makePet(c));
    a->setActionWait(3);
    enemies->addObject(a);
    // The list may hold other objects. They are skipped and leave no gap: the second unit's value
    // follows the first directly.
    enemies->addObject(engine::String::create("not a unit"));
    ZyPetModel* b = ZyPetModel::createWithCard(1, battletest::makePet(c));
    // The expected value below is taken from b itself, so the test does not depend on how much of
    // the 65536 is applied.
    b->restoreHP(65536);
    b->setActionWait(1);
    enemies->addObject(b);
    snapshot()->recordCurrentLevelEnemyHP(enemies);
    EXPECT_EQ(readRecord(Snapshot::kRecordEnemyHP), ints({700, b->getCurrentHP()}));
    // True stores the waits as they will be once the attack is over, one less each: 3 becomes 2
    // and 1 becomes 0. False stores them unchanged.
    snapshot()->recordCurrentLevelEnemyActionWait(enemies, true);
    EXPECT_EQ(readRecord(Snapshot::kRecordEnemyActionWait), ints({2, 0})) << "after attack";
    snapshot()->recordCurrentLevelEnemyActionWait(enemies, false);
    EXPECT_EQ(snapshot()->getCurrentLevelEnemyActionWait(), (std::vector<int>{3, 1}));
    // The earlier record stays: two enemies at four bytes each.
    snapshot()->recordCurrentLevelEnemyHP(nullptr);
    EXPECT_EQ(readRecord(Snapshot::kRecordEnemyHP).size(), 8u) << "null records nothing";
    snapshot()->recordAttackSkillCoolDownTime({4, -1});
    EXPECT_EQ(readRecord(Snapshot::kRecordSkillCoolDown), ints({4, -1}));

    // Missing and short files read as their defaults; a list ignores a torn last value.
    writeRecord(Snapshot::kRecordPlayerHP, "\x01\x02");
    EXPECT_EQ(snapshot()->getPlayerHP(), -1);
    // Five bytes hold one whole integer and one stray byte. The reader returns the 9 and drops the
    // rest, although wasInBattle() would refuse such a torn file.
    writeRecord(Snapshot::kRecordSkillCoolDown, ints({9}) + "\x01");
    EXPECT_EQ(snapshot()->getAttackSkillCoolDownTime(), (std::vector<int>{9}));
    std::filesystem::remove(path(Snapshot::kRecordCurrentLevel));
    EXPECT_EQ(snapshot()->getCurrentLevel(), 0);
    // One byte short of the sixty. The read fails as a whole and leaves the caller's board alone,
    // so the 9 in its first cell survives.
    writeRecord(Snapshot::kRecordStoneMatrix, expectedBoard.substr(0, 59));
    char untouched[Snapshot::kBoardRows][Snapshot::kBoardColumns] = {{9}};
    EXPECT_FALSE(snapshot()->getStoneMatrix(untouched));
    EXPECT_EQ(untouched[0][0], 9);
}

// An enemy effect takes four integers: enemy, type id, turns, damage. With the after-attack flag
// the turns are stored one lower, so 2, 5 and 1 become 1, 4 and 0. An effect that reaches 0 is
// still written here, unlike one of the team.
TEST_F(ZyDungeonFullDataHelperTest, EnemyEffectsStoreTurnsAfterTheAttackAndEachConfigOnce) {
    engine::Array* enemies = engine::Array::create();
    battletest::Card c;
    ZyPetModel* a = ZyPetModel::createWithCard(0, battletest::makePet(c));
    a->getSkillEffects()->addSkillEffect(effect(8, 106, 2, 30, R"({"skill_value": 50})"));
    ZyPetModel* b = ZyPetModel::createWithCard(1, battletest::makePet(c));
    b->getSkillEffects()->addSkillEffect(effect(8, 106, 5, 12, R"({"skill_value": 99})"));
    b->getSkillEffects()->addSkillEffect(effect(4, 104, 1, 0, R"({"skill_value": 1})"));
    // Enemy numbers count units only, so the string in front does not shift them: a is 0 and b is
    // 1.
    enemies->addObject(engine::String::create("skipped, not counted"));
    enemies->addObject(a);
    enemies->addObject(b);
    snapshot()->recordEnemyBuffEffectTime(enemies, true);
    EXPECT_EQ(readRecord(Snapshot::kRecordEnemyBuff),
              ints({0, 106, 1, 30, 1, 106, 4, 12, 1, 104, 0, 0}));
    // Configurations are keyed by type id. Both enemies carry type 106, but only the first value,
    // 50, is kept, so a restored effect of the second enemy gets that one too. The names come back
    // sorted, 104 before 106.
    Json::Value configs = testjson::parse(readRecord(Snapshot::kRecordEnemyBuffConfig));
    EXPECT_EQ(configs.getMemberNames(), (std::vector<std::string>{"104", "106"}));
    EXPECT_EQ(configs["106"]["skill_value"], 50) << "the first enemy's configuration stands";

    Json::Value records;
    Json::Value read;
    // The reader cuts the flat list back into groups of four and hands configurations over
    // separately; the type id in each group is the link between them.
    snapshot()->getEnemyBuffEffectTime(records, read);
    EXPECT_EQ(records, testjson::parse("[[0, 106, 1, 30], [1, 106, 4, 12], [1, 104, 0, 0]]"));
    EXPECT_EQ(read, configs);
}

// A team effect takes two integers, type id and turns, with the turns stored as they are. Kinds
// 14, 20 and 27 are kept while 13 and 28 are dropped although they have turns left. Type 302 is
// dropped for having none.
TEST_F(ZyDungeonFullDataHelperTest, TeamEffectsKeepOnlyLastingKindsWithTurnsLeft) {
    ZySkillEffects* effects = ZySkillEffects::create();
    effects->addSkillEffect(effect(13, 301, 3, 0, R"({"a": 1})"));
    effects->addSkillEffect(effect(20, 302, 0, 0, R"({"a": 2})"));
    effects->addSkillEffect(effect(20, 303, 2, 0, R"({"a": 3})"));
    effects->addSkillEffect(effect(14, 304, 1, 0, R"({"a": 4})"));
    effects->addSkillEffect(effect(27, 305, 4, 0, R"({"a": 5})"));
    effects->addSkillEffect(effect(28, 306, 4, 0, R"({"a": 6})"));
    snapshot()->recordPlayerBuffEffectTime(effects);
    EXPECT_EQ(readRecord(Snapshot::kRecordPlayerBuff), ints({303, 2, 304, 1, 305, 4}));
    Json::Value records;
    Json::Value configs;
    snapshot()->getPlayerBuffEffectTime(records, configs);
    EXPECT_EQ(records, testjson::parse("[[303, 2], [304, 1], [305, 4]]"));
    EXPECT_EQ(configs, testjson::parse(R"({"303": {"a": 3}, "304": {"a": 4}, "305": {"a": 5}})"));
    // Null leaves the record as it was: three pairs, six integers, 24 bytes.
    snapshot()->recordPlayerBuffEffectTime(nullptr);
    EXPECT_EQ(readRecord(Snapshot::kRecordPlayerBuff).size(), 24u);
}

TEST_F(ZyDungeonFullDataHelperTest, TheMarkAndWhenABattleResumes) {
    makeResumable();
    EXPECT_EQ(mark(), kRoleId);
    EXPECT_TRUE(snapshot()->wasInBattle());

    // The mark is flushed: it outlives the process.
    rig.relaunch();
    // The mark only counts for the role it names, so the same role is set again before asking.
    givePlayerRole();
    EXPECT_TRUE(snapshot()->wasInBattle());

    struct Case {
        // Each case damages one file and expects the battle to be refused: resuming needs the
        // complete set. Lengths matter as well as presence, since kills come in units of 4 bytes,
        // team effects in 8 and enemy effects in 16.
        const char* what;
        int file;
        const char* bytes;  // null: the file is removed
        // Given explicitly because most of the byte strings contain nulls, which would end a plain
        // C string early.
        std::size_t size;
    };
    const Case cases[] = {
        {"snapshot object missing", Snapshot::kRecordBasicData, nullptr, 0},
        {"snapshot object unparsable", Snapshot::kRecordBasicData, "{\"basic_info\": ", 15},
        {"snapshot object not an object", Snapshot::kRecordBasicData, "[1]", 3},
        {"board short", Snapshot::kRecordStoneMatrix, "\0\1\2", 3},
        {"board missing", Snapshot::kRecordStoneMatrix, nullptr, 0},
        {"team HP short", Snapshot::kRecordPlayerHP, "\1", 1},
        {"floor missing", Snapshot::kRecordCurrentLevel, nullptr, 0},
        {"kills torn", Snapshot::kRecordDeadMonsters, "\1\0\0\0\2", 5},
        {"enemy HP missing", Snapshot::kRecordEnemyHP, nullptr, 0},
        {"waits missing", Snapshot::kRecordEnemyActionWait, nullptr, 0},
        {"cool-downs missing", Snapshot::kRecordSkillCoolDown, nullptr, 0},
        {"enemy effects torn", Snapshot::kRecordEnemyBuff, "\1\0\0\0\2\0\0\0", 8},
        {"enemy configurations unparsable", Snapshot::kRecordEnemyBuffConfig, "{", 1},
        {"team effects torn", Snapshot::kRecordPlayerBuff, "\1\0\0\0", 4},
        {"team configurations missing", Snapshot::kRecordPlayerBuffConfig, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The old content is put back after the check. The answer turning true again shows that
        // this file alone caused the refusal, and that the files are read anew at each call.
        const std::string before = readRecord(c.file);
        if (c.bytes)
            writeRecord(c.file, std::string(c.bytes, c.size));
        else
            std::filesystem::remove(path(c.file));
        EXPECT_FALSE(snapshot()->wasInBattle()) << c.what;
        writeRecord(c.file, before);
        EXPECT_TRUE(snapshot()->wasInBattle()) << c.what << ", mended";
    }

    engine::UserDefaults::getInstance()->setStringForKey(Snapshot::kInBattleKey, "99999");
    EXPECT_FALSE(snapshot()->wasInBattle()) << "another role's battle";
    // Marks the battle for the current role again. This is a fresh start that empties the lists,
    // and empty lists still count as whole.
    snapshot()->setInBattle(true);
    EXPECT_TRUE(snapshot()->wasInBattle());
    snapshot()->setInBattle(false);
    EXPECT_EQ(mark(), "No");
    EXPECT_FALSE(snapshot()->wasInBattle());

    // Without a player there is no role id to store, so the mark becomes "Yes". That matches no
    // role, and the battle cannot be resumed.
    ZyDataManager::sharedInstance()->setPlayerData(nullptr);
    snapshot()->setInBattle(true);
    EXPECT_EQ(mark(), "Yes") << "no player record";
    EXPECT_FALSE(snapshot()->wasInBattle());
}

TEST_F(ZyDungeonFullDataHelperTest, AFreshBattleStartsItsListsEmptyAndAResumeKeepsThem) {
    // The first mark clears the records, so it has to come before the values below are written.
    snapshot()->setInBattle(true);
    snapshot()->addDeadMonter(1);
    snapshot()->recordPlayerHP(800);
    writeRecord(Snapshot::kRecordEnemyBuff, ints({0, 106, 2, 5}));
    writeRecord(Snapshot::kRecordPlayerBuff, ints({303, 2}));

    // The same call keeps the records while the resuming flag is set. The flag must be cleared
    // again before the fresh start below, or that would keep them too.
    ZyDataManager::sharedInstance()->setResuming(true);
    snapshot()->setInBattle(true);
    ZyDataManager::sharedInstance()->setResuming(false);
    EXPECT_EQ(snapshot()->getDeadMonsters(), std::vector<int>{1});
    EXPECT_EQ(snapshot()->getPlayerHP(), 800);
    EXPECT_EQ(readRecord(Snapshot::kRecordPlayerBuff), ints({303, 2}));

    snapshot()->setInBattle(true);
    EXPECT_EQ(readRecord(Snapshot::kRecordDeadMonsters), "");
    EXPECT_EQ(snapshot()->getPlayerHP(), -1) << "no earlier battle's HP";
    for (int n : {Snapshot::kRecordEnemyHP, Snapshot::kRecordEnemyActionWait,
                  Snapshot::kRecordEnemyBuff, Snapshot::kRecordPlayerBuff})
        EXPECT_EQ(readRecord(n), "") << n;
    // The configuration files start as an empty object, not as empty text: text that does not
    // parse would make wasInBattle() refuse the battle.
    EXPECT_EQ(testjson::parse(readRecord(Snapshot::kRecordPlayerBuffConfig)),
              Json::Value(Json::objectValue));
}

namespace {

// A box type of 1 adds the box's coins to the plain ones, so (10, 1, 100, 0) is worth 110. A card
// id of 0 leaves the card drop out of the JSON altogether.
ZyPetData* enemyCard(int coins, int boxType, int box, int cardId) {
    Json::Value json = battletest::cardJson(battletest::Card());
    json["monster_drop_coins_num"] = coins;
    json["monster_drop_coins_type"] = boxType;
    json["drop_coins_box_arr"][0] = box;
    if (cardId) json["drop_pet_arr"][0]["pet_conf_id"] = cardId;
    ZyPetData* pet = ZyPetData::create();
    pet->loadData(json);
    return pet;
}

}  // namespace

// Kills are stored as positions on a floor, without the floor's number. It is recovered by
// counting: once a floor has as many kills as enemies, the next kill belongs to the following one.
// Coins are powers of ten, so the sum 111111 shows each drop credited exactly once.
TEST_F(ZyDungeonFullDataHelperTest, KillsReCreditTheirDropsFloorByFloor) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyDungeonData* dungeon = ZyDungeonData::create();
    data->setDungeonData(dungeon);
    ZyBattleReward* reward = ZyBattleReward::create();
    data->setBattleReward(reward);
    auto floor = [&](std::vector<ZyPetData*> enemies) {
        engine::Array* f = engine::Array::create();
        for (ZyPetData* e : enemies) f->addObject(e);
        dungeon->getFloors()->addObject(f);
    };
    floor({enemyCard(1, 0, 0, 0), enemyCard(10, 1, 100, 0), enemyCard(1000, 0, 0, 9)});
    floor({});  // a floor left without enemies holds no kill
    floor({enemyCard(10000, 1, 100000, 7)});
    snapshot()->setInBattle(true);
    // The first three entries clear floor 0 in the order 0, 2, 1. Floor 1 is empty and skipped, so
    // the fourth entry, 0, is the enemy on floor 2. Nothing is left for the last two.
    for (int index : {0, 2, 1, 0, 0, 1}) snapshot()->addDeadMonter(index);

    snapshot()->revertDeadMonters(dungeon, reward);
    EXPECT_EQ(reward->getCoins(), 1 + 1000 + 10 + 100 + 10000 + 100000)
        << "all four kills; the two entries past the last floor are ignored";
    ASSERT_EQ(reward->getCards()->count(), 1u) << "a coin box is the drop: no card beside it";
    EXPECT_EQ(reward->getCards()->objectAtIndexAs<ZyCardData>(0)->getPetConfId(), 9);

    data->setBattleReward(nullptr);
    snapshot()->revertDeadMonters(dungeon, nullptr);  // nothing to credit, no crash
}

namespace {

// Two random floors and a boss floor. One to three monsters per random floor make a second
// independent draw unlikely to match the first.
Json::Value dungeonAnswer() {
    Json::Value info;
    info["fight_id"] = 321;
    info["layer_num"] = 3;
    info["min_monsters"] = 1;
    info["max_monsters"] = 3;
    info["random_layer"] = -1;
    Json::Value& batch = info["batch"];
    for (int id : {1, 2, 3}) {
        Json::Value m = battletest::cardJson(battletest::Card());
        m["monster_id"] = id;
        batch["small_monster"].append(m);
    }
    // The unused tables are present as empty arrays, which keeps the batch well formed.
    batch["rare_monster"] = Json::Value(Json::arrayValue);
    batch["random_enter_monster"]["monster"] = Json::Value(Json::arrayValue);
    batch["small_boss"] = Json::Value(Json::arrayValue);
    Json::Value boss = battletest::cardJson(battletest::Card());
    boss["monster_id"] = 90;
    batch["boss"].append(boss);
    Json::Value a;
    a["dungeon_info"] = info;
    return a;
}

using testdungeon::floorIds;

}  // namespace

TEST_F(ZyDungeonFullDataHelperTest, TheResumeRebuildsTheSameFloorsAndHelper) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    Json::Value helpers = testjson::parse(R"([
        {"role_id": "5", "role_nickname": "Other"},
        {"role_id": "6", "role_nickname": "Lent", "help_type": 1,
         "pet_leader_info": [{"pet_basic_info": {"pet_conf_id": 12, "pet_id": "77"}}]}])");
    snapshot()->setHelpList(helpers);
    // The helper is chosen before the snapshot text is read back as saved, because after the purge
    // below that file is the only source for restoring it.
    snapshot()->selectHelper("6");
    srand48(11);
    ZyDungeonData* fresh = ZyDungeonData::create();
    fresh->loadData(dungeonAnswer(), nullptr, nullptr);
    makeResumable();
    ASSERT_TRUE(snapshot()->wasInBattle());

    // An unparsable snapshot object resumes nothing and changes nothing.
    const std::string saved = readRecord(Snapshot::kRecordBasicData);
    ZyBattleReward* reward = ZyBattleReward::create();
    data->setDungeonData(fresh);
    data->setBattleReward(reward);
    // Half of the text cannot be parsed. The failed resume must leave the dungeon, the reward, the
    // helper, the resuming flag and the snapshot in memory as they were.
    writeRecord(Snapshot::kRecordBasicData, saved.substr(0, saved.size() / 2));
    EXPECT_FALSE(data->resumeBattle());
    EXPECT_EQ(data->getDungeonData(), fresh);
    EXPECT_EQ(data->getBattleReward(), reward);
    EXPECT_EQ(data->getChosenHelper(), nullptr);
    EXPECT_FALSE(data->isResuming());
    EXPECT_EQ(snapshot()->getSnapshot()["basic_info"]["dungeon_info"]["fight_id"], 321);

    writeRecord(Snapshot::kRecordBasicData, saved);
    Snapshot::purgeInstance();  // as after a relaunch: only the files know the battle
    ASSERT_TRUE(snapshot()->wasInBattle());
    // A different seed from the 11 used for the fresh dungeon: equal floors must then come from
    // the stored choices and not from repeating the same draws.
    srand48(99);
    ASSERT_TRUE(data->resumeBattle());
    ZyDungeonData* rebuilt = data->getDungeonData();
    ASSERT_NE(rebuilt, fresh);
    EXPECT_EQ(floorIds(rebuilt), floorIds(fresh));
    EXPECT_EQ(rebuilt->getFightId(), 321);
    // The rebuild creates a new reward instead of adding to the one from before, so coins are not
    // credited twice.
    EXPECT_NE(data->getBattleReward(), reward);
    EXPECT_EQ(data->getBattleReward()->getCoins(), 0);
    ZyFriendData* helper = data->getChosenHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_STREQ(helper->getRoleId()->getCString(), "6");
    EXPECT_EQ(helper->getListKind(), 0);
    ASSERT_NE(helper->getLeaderPet(), nullptr);
    EXPECT_EQ(helper->getLeaderPet()->getPetConfId(), 12);
    // The restored helper is also placed at the end of the helper list, as the same object and not
    // a copy.
    EXPECT_EQ(data->getHelperList()->lastObject(), helper);
    // The flag stays set after a successful resume, so that the following setInBattle(true) keeps
    // the records. It is cleared at the end, since a later fresh start would otherwise keep them
    // as well.
    EXPECT_TRUE(data->isResuming());
    EXPECT_EQ(readRecord(Snapshot::kRecordBasicData), saved) << "the rebuild saves nothing";
    data->setResuming(false);
}
