// The battle-resume snapshot: the in-battle mark and the twelve record files of a role.
#include "Global/Data/ZyDungeonFullDataHelper.h"

#include <cstdint>
#include <cstring>
#include <sstream>

#include "Battle/Model/ZyPetModel.h"
#include "Battle/Skill/ZySkillEffect.h"
#include "Global/Data/ZyCacheFile.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyGameContext.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Utils/CommonFunctions.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonFile.h"
#include "Global/Utils/JsonReaders.h"
#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefaults.h"

namespace {

// The file names stay as the records on players' devices have them.
const char* const kRecordPrefixes[ZyDungeonFullDataHelper::kRecordFileCount] = {
    "__DGBData_config_",
    "0xtbccwnbr.code_System_",
    "tempIOSorAndroid_paymentConf0xefca780d_",
    "qx_dlv_StoneKeeperPetForMail_",
    "~PROVED_newOwnerTypedef.creatableFunc_",
    "SharedSDK-withPerformance-codePYEMQQ03DU",
    "CPU_coreDraw_fake.HTTPsocket.Conf_",
    "___XDFDifPqercm91dfa9_xstring",
    "zyPackage__DrawToTextureCache__",
    "zyPackage__DrawToTextureCacheJsonValue_",
    "_unuse_TemporaryFileForCrashDump.",
    "_unuse_TemporaryFileForCrashDumpJsonValue.",
};

// The stored mark is this word, the next one or the role id itself. wasInBattle looks for an exact
// match with the current role id.
const char* const kNotInBattle = "No";
const char* const kInBattleWithoutRole = "Yes";
const std::size_t kBoardBytes =
    ZyDungeonFullDataHelper::kBoardRows * ZyDungeonFullDataHelper::kBoardColumns;
// Four ints of 4 bytes each: enemy index, factory type id, turns left and skill damage. A player
// buff needs only the type id and the turns, so 8 bytes.
const std::size_t kEnemyBuffRecord = 16;
const std::size_t kPlayerBuffRecord = 8;
// Both ends of the range are included: recordPlayerBuffEffectTime keeps kinds 14 to 27 and leaves
// out the rest.
const int kFirstLastingTeamKind = 14;
const int kLastLastingTeamKind = 27;

// Writes the low byte first whatever the device's own byte order, so 258 becomes 02 01 00 00. The
// unsigned copy carries negative values through unchanged: -1 is four FF bytes.
void appendInt(std::string& bytes, int value) {
    uint32_t u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(u >> shift));
}

// The caller must make sure that offset + 4 bytes exist. The cast to unsigned char keeps a byte of
// 0x80 or more from spreading its sign over the higher bytes.
int intAt(const std::string& bytes, std::size_t offset) {
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<int>(u);
}

// Empty while there is no player data or no role id yet; callers take that as "role unknown".
std::string playerRoleId() {
    ZyPlayerData* player = ZyGameContext::current()->getPlayerData();
    engine::String* roleId = player ? player->getRoleId() : nullptr;
    return roleId ? roleId->getString() : std::string();
}

// The size a record file must have to be whole: an exact size, or a multiple of a record size.
struct RecordShape {
    // Zero in either field means that this check is not made.
    std::size_t exact;
    std::size_t multiple;
    bool json;
};

// Row n describes the file of prefix n, so both tables must keep the same order. A row with a
// multiple also accepts an empty file, since 0 % 4 is 0; a row with an exact size does not.
const RecordShape kShapes[ZyDungeonFullDataHelper::kRecordFileCount] = {
    {0, 0, true},
    {kBoardBytes, 0, false},
    {4, 0, false},
    {4, 0, false},
    {0, 4, false},
    {0, 4, false},
    {0, 4, false},
    {0, 4, false},
    {0, kEnemyBuffRecord, false},
    {0, 0, true},
    {0, kPlayerBuffRecord, false},
    {0, 0, true},
};

}  // namespace

const char* const ZyDungeonFullDataHelper::kInBattleKey = "UserRecord.wasInBattle";

// An n out of range gives an empty name, which readRecord and writeRecord turn into false. The
// role suffix is kept once found, so a change of role shows here only after setInBattle or
// wasInBattle has set it anew.
std::string ZyDungeonFullDataHelper::recordFileName(int n) {
    if (n < 0 || n >= kRecordFileCount) return std::string();
    // Records made before the first login check still belong to the player's role.
    if (m_roleSuffix.empty()) m_roleSuffix = playerRoleId();
    return roleFilePath(kRecordPrefixes[n], m_roleSuffix, "");
}

// False covers both a missing name and a failed write. writeInts drops the result, while the buff
// recorders need it to keep their two files in step.
bool ZyDungeonFullDataHelper::writeRecord(int n, const std::string& bytes) {
    const std::string path = recordFileName(n);
    return !path.empty() && engine::FileUtils::writeFileAtomically(path, bytes);
}

// The output is emptied first, so a missing file leaves no old bytes behind. The buff getters
// ignore the result and count on this.
bool ZyDungeonFullDataHelper::readRecord(int n, std::string& bytes) {
    bytes.clear();
    const std::string path = recordFileName(n);
    if (path.empty()) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return files->isFileExist(path) && files->getFileData(path, bytes);
}

// The whole list is replaced on each call. An empty list gives an empty file, which still exists
// and so can pass recordsAreWhole.
void ZyDungeonFullDataHelper::writeInts(int n, const std::vector<int>& values) {
    std::string bytes;
    bytes.reserve(values.size() * 4);
    for (int value : values) appendInt(bytes, value);
    writeRecord(n, bytes);
}

// A missing file and an empty one look the same here: no values. Bytes at the end that do not fill
// an int are dropped, so 10 bytes give two values.
std::vector<int> ZyDungeonFullDataHelper::readInts(int n) {
    std::vector<int> values;
    std::string bytes;
    if (!readRecord(n, bytes)) return values;
    for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 4)
        values.push_back(intAt(bytes, offset));
    return values;
}

bool ZyDungeonFullDataHelper::readJsonRecord(int n, Json::Value& root) {
    root = Json::Value();
    std::string bytes;
    return readRecord(n, bytes) && parseJsonText(bytes, root);
}

// One missing or misshapen file rules out the resume. setInBattle writes eight of the twelve at
// the start of a battle; basic data, board, level and skill cool-down come from their own record
// calls.
bool ZyDungeonFullDataHelper::recordsAreWhole() {
    for (int n = 0; n < kRecordFileCount; ++n) {
        const RecordShape& shape = kShapes[n];
        std::string bytes;
        if (!readRecord(n, bytes)) return false;
        if (shape.exact && bytes.size() != shape.exact) return false;
        if (shape.multiple && bytes.size() % shape.multiple != 0) return false;
        Json::Value root;
        if (shape.json && !(parseJsonText(bytes, root) && root.isObject())) return false;
    }
    return true;
}

// Leaving a battle changes only the mark and keeps the record files. Entering one stores the role
// id as the mark and, unless a resume is running, resets the records that fill up during the
// fight.
void ZyDungeonFullDataHelper::setInBattle(bool inBattle) {
    engine::UserDefaults* defaults = engine::UserDefaults::getInstance();
    if (!inBattle) {
        defaults->setStringForKey(kInBattleKey, kNotInBattle);
        defaults->flush();
        return;
    }
    const std::string roleId = playerRoleId();
    // This must come before the writes below, which would otherwise go to the files of a role kept
    // from earlier.
    if (!roleId.empty()) m_roleSuffix = roleId;
    defaults->setStringForKey(kInBattleKey, roleId.empty() ? kInBattleWithoutRole : roleId);
    defaults->flush();
    // A resumed battle is rebuilt from these records, so clearing them here would lose its kills,
    // HP and buffs.
    if (ZyGameContext::current()->isResuming()) return;
    for (int n : {kRecordDeadMonsters, kRecordEnemyHP, kRecordEnemyActionWait, kRecordEnemyBuff,
                  kRecordPlayerBuff})
        writeRecord(n, std::string());
    writeRecord(kRecordEnemyBuffConfig, zycache::styledText(Json::Value(Json::objectValue)));
    writeRecord(kRecordPlayerBuffConfig, zycache::styledText(Json::Value(Json::objectValue)));
    // The record must hold one int, so it cannot be reset to an empty file like the lists. -1 is
    // also what getPlayerHP gives when nothing can be read.
    recordPlayerHP(-1);
}

// Besides answering, this switches the record files to the current role, even when the answer is
// false.
bool ZyDungeonFullDataHelper::wasInBattle() {
    const std::string roleId = playerRoleId();
    if (roleId.empty()) return false;
    m_roleSuffix = roleId;
    if (!isPlainRoleId(roleId)) return false;
    const std::string mark =
        engine::UserDefaults::getInstance()->getStringForKey(kInBattleKey, kNotInBattle);
    // The mark is compared first, so the twelve files are read only when it names this role. With
    // the mark "No" and the role id "1042" no file is opened.
    return mark == roleId && recordsAreWhole();
}

// Changes only the snapshot in memory; saveBasicData writes it out. The keys must stay the same as
// those readBasicData looks up.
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

// Keeps one inner list per entry of `choices`, empty ones included, so that the positions are the
// same after reading back.
void ZyDungeonFullDataHelper::setSmallMonsIndex(const std::vector<std::vector<int>>& choices) {
    Json::Value lists(Json::arrayValue);
    for (const std::vector<int>& floor : choices) {
        Json::Value list(Json::arrayValue);
        for (int entry : floor) list.append(entry);
        lists.append(list);
    }
    m_snapshot["small_mons_indexes"] = lists;
}

// Copies the whole entry, since readBasicData rebuilds the helper from it alone. An id that is not
// found, or is stored as a number, leaves the snapshot's helper as it was.
void ZyDungeonFullDataHelper::selectHelper(const std::string& roleId) {
    if (!m_helpList.isArray()) return;
    for (const Json::Value& entry : m_helpList) {
        const Json::Value& id = jsonMember(entry, "role_id");
        if (id.isString() && id.asString() == roleId) {
            m_snapshot["helper"] = entry;
            return;
        }
    }
}

bool ZyDungeonFullDataHelper::saveBasicData() {
    return writeRecord(kRecordBasicData, zycache::styledText(m_snapshot));
}

// The cells lie row after row in memory and are copied as one block. The explicit length matters
// because a cell of value 0 would otherwise end the string early.
void ZyDungeonFullDataHelper::recordStoneMatrix(const char board[kBoardRows][kBoardColumns]) {
    ++m_boardRecords;
    writeRecord(kRecordStoneMatrix, std::string(&board[0][0], kBoardBytes));
}

// The size test guards the copy into the fixed array. On false the caller's board is untouched.
bool ZyDungeonFullDataHelper::getStoneMatrix(char board[kBoardRows][kBoardColumns]) {
    std::string bytes;
    if (!readRecord(kRecordStoneMatrix, bytes) || bytes.size() != kBoardBytes) return false;
    std::memcpy(&board[0][0], bytes.data(), kBoardBytes);
    return true;
}

void ZyDungeonFullDataHelper::recordPlayerHP(int hp) { writeInts(kRecordPlayerHP, {hp}); }

// -1 means no known HP: either the reset value from setInBattle or a record that does not hold
// exactly one int.
int ZyDungeonFullDataHelper::getPlayerHP() {
    std::vector<int> values = readInts(kRecordPlayerHP);
    return values.size() == 1 ? values[0] : -1;
}

void ZyDungeonFullDataHelper::recordCurrentLevel(int level) {
    m_currentFloor = level;
    writeInts(kRecordCurrentLevel, {level});
}

// Reads the file and not m_currentFloor, so it also works after a restart; 0 when there is no
// usable record.
int ZyDungeonFullDataHelper::getCurrentLevel() {
    std::vector<int> values = readInts(kRecordCurrentLevel);
    return values.size() == 1 ? values[0] : 0;
}

// Appends by reading and rewriting the list. The order of the kills must be kept and each kill
// added once, because revertDeadMonters works out the floors by counting entries.
void ZyDungeonFullDataHelper::addDeadMonter(int index) {
    std::vector<int> dead = readInts(kRecordDeadMonsters);
    dead.push_back(index);
    writeInts(kRecordDeadMonsters, dead);
}

std::vector<int> ZyDungeonFullDataHelper::getDeadMonsters() {
    return readInts(kRecordDeadMonsters);
}

// Gives the rewards of recorded kills again. A record holds only the index within a floor, so the
// floor follows from the count: with floors of 2 and 3 enemies, the records 0, 1, 2, 0, 1 put the
// first two on floor 0 and the other three on floor 1.
void ZyDungeonFullDataHelper::revertDeadMonters(ZyDungeonData* dungeon, ZyBattleReward* reward) {
    if (!dungeon || !reward) return;
    unsigned floorIndex = 0;
    unsigned count = 0;
    for (int index : getDeadMonsters()) {
        // A floor without enemies holds no kill: the cursor passes it.
        engine::Array* floor = dungeon->getFloor(floorIndex);
        while (floor && floor->count() == 0) floor = dungeon->getFloor(++floorIndex);
        if (!floor) break;
        // Counted before the lookup, so an index without an enemy earns nothing but still moves
        // the count towards the next floor.
        ++count;
        auto* enemy =
            index >= 0 ? floor->objectAtIndexAs<ZyPetData>(static_cast<unsigned>(index)) : nullptr;
        if (enemy) {
            reward->addCoins(enemy->getDropCoinsNum());
            // The card is the other drop: an enemy with a coin box drops no card, as in battle.
            if (enemy->getDropCoinsType() != 0)
                reward->addCoins(enemy->getDropCoinsBox());
            else if (enemy->getDropPetCount() != 0 && enemy->getDropPet())
                reward->addCard(enemy->getDropPet());
        }
        // As many kills as the floor has enemies means it is finished, and the next record belongs
        // to a later floor.
        if (count == floor->count()) {
            ++floorIndex;
            count = 0;
        }
    }
}

// Objects that are not ZyPetModel are skipped, so a position in the list counts units, not array
// slots.
void ZyDungeonFullDataHelper::recordCurrentLevelEnemyHP(engine::Array* enemies) {
    if (!enemies) return;
    std::vector<int> hp;
    for (engine::Object* object : *enemies)
        if (auto* unit = dynamic_cast<ZyPetModel*>(object)) hp.push_back(unit->getCurrentHP());
    writeInts(kRecordEnemyHP, hp);
}

// After an attack the stored wait is one lower than the unit's own, which is not changed: a wait
// of 3 is saved as 2.
void ZyDungeonFullDataHelper::recordCurrentLevelEnemyActionWait(engine::Array* enemies,
                                                                bool afterAttack) {
    if (!enemies) return;
    std::vector<int> waits;
    for (engine::Object* object : *enemies)
        if (auto* unit = dynamic_cast<ZyPetModel*>(object))
            waits.push_back(unit->getActionWait() - (afterAttack ? 1 : 0));
    writeInts(kRecordEnemyActionWait, waits);
}

void ZyDungeonFullDataHelper::recordAttackSkillCoolDownTime(const std::vector<int>& turns) {
    writeInts(kRecordSkillCoolDown, turns);
}

// Has no enemy list of its own, so it asks the running battle to record. Without one only the
// request counter goes up.
void ZyDungeonFullDataHelper::recordCurrentLevelEnemyHP() {
    ++m_enemyHPRequests;
    if (ZyBattleRecorder* battle = ZyUiPort::current()->runningBattle())
        battle->recordCurrentLevelEnemyHP();
}

std::vector<int> ZyDungeonFullDataHelper::getCurrentLevelEnemyHP() {
    return readInts(kRecordEnemyHP);
}

std::vector<int> ZyDungeonFullDataHelper::getCurrentLevelEnemyActionWait() {
    return readInts(kRecordEnemyActionWait);
}

std::vector<int> ZyDungeonFullDataHelper::getAttackSkillCoolDownTime() {
    return readInts(kRecordSkillCoolDown);
}

namespace {

// Adds the effect's configuration under its factory type id unless one is there.
void addConfig(Json::Value& configs, const ZySkillEffect* effect) {
    // Effects of one factory type share the first configuration met: two effects of type 120 leave
    // a single entry "120".
    const std::string key = std::to_string(effect->getFactoryTypeId());
    if (!jsonHasMember(configs, key.c_str())) configs[key] = effect->getConfig();
}

}  // namespace

// Rewrites both files in full, so effects that have ended drop out. A null array stores empty
// records.
void ZyDungeonFullDataHelper::recordEnemyBuffEffectTime(engine::Array* enemies, bool afterAttack) {
    std::string records;
    Json::Value configs(Json::objectValue);
    int enemyIndex = 0;
    if (enemies) {
        for (engine::Object* object : *enemies) {
            auto* unit = dynamic_cast<ZyPetModel*>(object);
            if (!unit) continue;
            ZySkillEffects* effects = unit->getSkillEffects();
            for (unsigned i = 0; effects && i < effects->count(); ++i) {
                ZySkillEffect* effect = effects->effectAtIndex(i);
                appendInt(records, enemyIndex);
                appendInt(records, effect->getFactoryTypeId());
                appendInt(records, effect->getEffectTime() - (afterAttack ? 1 : 0));
                appendInt(records, effect->getSkillDamage());
                addConfig(configs, effect);
            }
            // Goes up for units without effects too, which keeps it in line with the positions in
            // the HP and action wait lists.
            ++enemyIndex;
        }
    }
    // The list never names a configuration its twin file lacks.
    if (!writeRecord(kRecordEnemyBuffConfig, zycache::styledText(configs))) records.clear();
    writeRecord(kRecordEnemyBuff, records);
}

// Unlike the enemy version, null leaves the stored records as they are.
void ZyDungeonFullDataHelper::recordPlayerBuffEffectTime(ZySkillEffects* effects) {
    if (!effects) return;
    std::string records;
    Json::Value configs(Json::objectValue);
    for (unsigned i = 0; i < effects->count(); ++i) {
        ZySkillEffect* effect = effects->effectAtIndex(i);
        int kind = effect->getSkillEffectType();
        if (kind < kFirstLastingTeamKind || kind > kLastLastingTeamKind) continue;
        // An effect with no turn left would have nothing to resume.
        if (effect->getEffectTime() < 1) continue;
        appendInt(records, effect->getFactoryTypeId());
        appendInt(records, effect->getEffectTime());
        addConfig(configs, effect);
    }
    if (!writeRecord(kRecordPlayerBuffConfig, zycache::styledText(configs))) records.clear();
    writeRecord(kRecordPlayerBuff, records);
}

namespace {

// Whole records of `fields` ints each, as JSON lists.
Json::Value recordLists(const std::string& bytes, std::size_t fields) {
    // An incomplete record at the end is left out: 40 bytes with four fields give two lists and
    // drop the last 8 bytes.
    Json::Value lists(Json::arrayValue);
    const std::size_t size = fields * 4;
    for (std::size_t offset = 0; offset + size <= bytes.size(); offset += size) {
        Json::Value list(Json::arrayValue);
        for (std::size_t f = 0; f < fields; ++f) list.append(intAt(bytes, offset + f * 4));
        lists.append(list);
    }
    return lists;
}

}  // namespace

// Both outputs are replaced in each case: `records` becomes an array of four-int lists, and
// `configs` an object keyed by type id, empty when its file cannot be used.
void ZyDungeonFullDataHelper::getEnemyBuffEffectTime(Json::Value& records, Json::Value& configs) {
    std::string bytes;
    readRecord(kRecordEnemyBuff, bytes);
    records = recordLists(bytes, kEnemyBuffRecord / 4);
    if (!readJsonRecord(kRecordEnemyBuffConfig, configs) || !configs.isObject())
        configs = Json::Value(Json::objectValue);
}

// Works like the enemy version, but each list has two ints: type id and turns left.
void ZyDungeonFullDataHelper::getPlayerBuffEffectTime(Json::Value& records, Json::Value& configs) {
    std::string bytes;
    readRecord(kRecordPlayerBuff, bytes);
    records = recordLists(bytes, kPlayerBuffRecord / 4);
    if (!readJsonRecord(kRecordPlayerBuffConfig, configs) || !configs.isObject())
        configs = Json::Value(Json::objectValue);
}

// Restores the snapshot, rebuilds the dungeon from it and creates the helper again. On false the
// dungeon, the helper and m_snapshot are unchanged.
bool ZyDungeonFullDataHelper::readBasicData(ZyDungeonData* dungeon,
                                            engine::RefPtr<ZyFriendData>& helper) {
    Json::Value snapshot;
    if (!dungeon || !readJsonRecord(kRecordBasicData, snapshot) || !snapshot.isObject())
        return false;
    // Kept as the member so that a later saveBasicData writes the resumed battle's data again.
    m_snapshot = snapshot;

    std::vector<DEF_LAYER_INFO> layers;
    const Json::Value& definite = jsonMember(m_snapshot, "definite_layer");
    std::stringstream ss;
    // The array test in the condition makes a missing or misshapen list count as empty.
    for (unsigned i = 0; definite.isArray() && i < definite.size(); ++i) {
        const Json::Value& entry = definite[i];
        layers.push_back({convertValueToInt(ss, jsonMember(entry, "layer")),
                          convertValueToInt(ss, jsonMember(entry, "type")),
                          convertValueToInt(ss, jsonMember(entry, "array_index"))});
    }
    std::vector<std::vector<int>> choices;
    const Json::Value& smalls = jsonMember(m_snapshot, "small_mons_indexes");
    for (unsigned i = 0; smalls.isArray() && i < smalls.size(); ++i) {
        // Added before the entry's type is checked, so an entry that is not an array still holds
        // its place as an empty list.
        choices.emplace_back();
        const Json::Value& floor = smalls[i];
        for (unsigned j = 0; floor.isArray() && j < floor.size(); ++j)
            choices.back().push_back(convertValueToInt(ss, floor[j]));
    }
    dungeon->loadData(jsonMember(m_snapshot, "basic_info"), &layers, &choices);

    // A battle fought without a helper saved none.
    const Json::Value& saved = jsonMember(m_snapshot, "helper");
    // Clears whatever the caller passed in, so that an earlier helper cannot carry over into a
    // battle without one.
    helper = nullptr;
    if (saved.isObject()) {
        helper = ZyFriendData::create();
        helper->loadData(saved);
        helper->setListKind(0);
    }
    return true;
}
