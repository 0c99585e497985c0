// Activity records of the activity list, and the weekly time windows that switch bonuses on.
#include "Global/Data/ZyActivityData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <unordered_set>

#include "Global/Data/ZyRecordFields.h"
#include "Global/Utils/CommonFunctions.h"
#include "PvE/ZyLevel.h"
#include "engine/platform/Clock.h"

using zyrecord::loadRecordArray;
using zyrecord::readInt;
using zyrecord::readText;

namespace {

// Turns server JSON into activity records and works out whether their weekly time windows are
// open. A moment is a weekday, hour, minute and second of local time, and a window whose end comes
// before its start runs on across the turn of the week. A map record reads its own fields, picks
// the class of its entries from map_type and lets each entry load itself. The timed record does
// this first, then applies the multipliers of the first open window to the loaded stages. Progress
// arrives in separate records and is stamped on the stages afterwards, so the entries must be
// loaded before it.
const int kSecondsPerWeek = 7 * 86400;

// Worked in 64 bits: windows come from the server and may hold any numbers.
int64_t weekSeconds(int day, int hour, int minute, int second) {
    // Counts from the start of day 0. Day 1 at 10:30:00 gives 86400 + 36000 + 1800 = 124200. A day
    // of 30000 would already overflow 32 bits.
    return int64_t(day) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

// The day follows tm_wday, 0 for Sunday to 6 for Saturday, because it is compared with the local
// clock.
struct WeekPoint {
    int day = 0, hour = 0, minute = 0, second = 0;
};

WeekPoint readWeekPoint(const Json::Value& json) {
    std::stringstream ss;
    WeekPoint p;
    p.day = convertValueToInt(ss, jsonMember(json, "day"));
    p.hour = convertValueToInt(ss, jsonMember(json, "hour"));
    p.minute = convertValueToInt(ss, jsonMember(json, "minute"));
    p.second = convertValueToInt(ss, jsonMember(json, "second"));
    return p;
}

// A number, or a text that is one whole number; anything else leaves the factor as it is.
void readFactor(const Json::Value& json, const char* key, float& field) {
    const Json::Value& value = jsonMember(json, key);
    double d = 0;
    if (value.isNumeric()) {
        d = value.asDouble();
    } else if (value.isString()) {
        std::string text = value.asString();
        char* end = nullptr;
        d = std::strtod(text.c_str(), &end);
        // "1.5" is taken, while "1.5x" is refused because parsing stops before the end. Empty text
        // needs its own test: nothing is parsed there, yet the end pointer already stands on the
        // terminator.
        if (text.empty() || *end != '\0') return;
    } else {
        return;
    }
    // strtod also accepts "inf" and "nan", and a double such as 1e300 does not fit a float. These
    // leave the field unchanged.
    if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) field = static_cast<float>(d);
}

// Map types 1 to 3 fold into the battle type, 101 to 109 are kept as they are, and the rest become
// the other type: 2 gives battle, 105 stays 105, 50 gives other.
ZyActivityType activityTypeOf(int mapType) {
    if (mapType >= 1 && mapType <= 3) return kActivityTypeBattle;
    if (mapType >= 101 && mapType <= 109) return mapType;
    return kActivityTypeOther;
}

}  // namespace

// The first differing part decides. Equal moments count as in order, so a window includes both its
// first and its last second, and the remaining time at the last second is 0 and not a whole week.
bool isNormalTimeOrder(int day1, int hour1, int minute1, int second1, int day2, int hour2,
                       int minute2, int second2) {
    if (day1 != day2) return day1 < day2;
    if (hour1 != hour2) return hour1 < hour2;
    if (minute1 != minute2) return minute1 < minute2;
    return second1 <= second2;
}

// Counts forward from the first moment to the second, adding a week when the second lies earlier.
// From Saturday 23:00:00 (601200) to Sunday 01:00:00 (3600) the difference is -597600, and adding
// 604800 gives 7200, two hours.
int computeRemainSeconds(int day1, int hour1, int minute1, int second1, int day2, int hour2,
                         int minute2, int second2) {
    int64_t remain =
        weekSeconds(day2, hour2, minute2, second2) - weekSeconds(day1, hour1, minute1, second1);
    if (!isNormalTimeOrder(day1, hour1, minute1, second1, day2, hour2, minute2, second2))
        remain += kSecondsPerWeek;
    return ZyClampToInt(remain);
}

bool isActivatedByWeekday(int startDay, int startHour, int startMinute, int startSecond, int endDay,
                          int endHour, int endMinute, int endSecond, int& remainSeconds) {
    // A negative day on either side means open without an end. remainSeconds is left untouched, so
    // callers set it to -1 beforehand to recognise this case; a closed window leaves it untouched
    // as well.
    if (startDay < 0 || endDay < 0) return true;
    std::tm now = engine::Clock::getInstance()->localTime();
    int day = now.tm_wday, hour = now.tm_hour, minute = now.tm_min, second = now.tm_sec;
    bool afterStart =
        isNormalTimeOrder(startDay, startHour, startMinute, startSecond, day, hour, minute, second);
    bool beforeEnd =
        isNormalTimeOrder(day, hour, minute, second, endDay, endHour, endMinute, endSecond);
    bool withinWeek = isNormalTimeOrder(startDay, startHour, startMinute, startSecond, endDay,
                                        endHour, endMinute, endSecond);
    // A window inside one week needs both conditions; one that wraps needs either. For Friday
    // 20:00 to Monday 04:00, Sunday is not after the start but is before the end, so it is open.
    // Wednesday meets neither and is closed.
    bool open = withinWeek ? (afterStart && beforeEnd) : (afterStart || beforeEnd);
    if (!open) return false;
    remainSeconds =
        computeRemainSeconds(day, hour, minute, second, endDay, endHour, endMinute, endSecond);
    return true;
}

bool isActivatedByWeekday(const Json::Value& start, const Json::Value& end, int& remainSeconds) {
    WeekPoint s = readWeekPoint(start);
    WeekPoint e = readWeekPoint(end);
    return isActivatedByWeekday(s.day, s.hour, s.minute, s.second, e.day, e.hour, e.minute,
                                e.second, remainSeconds);
}

// --- weekly windows

ZyWeeklyWindowData* ZyWeeklyWindowData::create() {
    return engine::finishCreate(new ZyWeeklyWindowData(), true);
}

bool ZyWeeklyWindowData::loadData(const Json::Value& json) {
    const Json::Value& limit = jsonMember(json, "act_time_limit");
    // Set before the early return, so reloading a record from JSON without a limit object makes
    // isOpenNow() report it closed.
    m_valid = limit.isObject();
    if (!m_valid) return false;
    const WeekPoint s = readWeekPoint(jsonMember(limit, "start_time"));
    const WeekPoint e = readWeekPoint(jsonMember(limit, "end_time"));
    const int start[4] = {s.day, s.hour, s.minute, s.second},
              end[4] = {e.day, e.hour, e.minute, e.second};
    std::copy(start, start + 4, m_start);
    std::copy(end, end + 4, m_end);
    readFactor(json, "deciline", m_powerRate);
    readFactor(json, "coin", m_coinRate);
    readFactor(json, "drop_rate", m_dropRate);
    return true;
}

bool ZyWeeklyWindowData::isOpenNow(int& remainSeconds) const {
    if (!m_valid) return false;
    // A result of true with -1 still in remainSeconds means a window that has no end to count down
    // to.
    remainSeconds = -1;
    return isActivatedByWeekday(m_start[0], m_start[1], m_start[2], m_start[3], m_end[0], m_end[1],
                                m_end[2], m_end[3], remainSeconds);
}

// Gives 0 while open, -1 when no window was loaded, else the seconds to the next start. On
// Wednesday 12:00, a window that began Monday 12:00 and has closed gives five days, 432000.
// Validity is tested second because isOpenNow() is false for an unloaded window too.
int ZyWeeklyWindowData::secondsUntilOpen() const {
    int remain = 0;
    if (isOpenNow(remain)) return 0;
    if (!m_valid) return -1;
    const std::tm now = engine::Clock::getInstance()->localTime();
    return computeRemainSeconds(now.tm_wday, now.tm_hour, now.tm_min, now.tm_sec, m_start[0],
                                m_start[1], m_start[2], m_start[3]);
}

// --- the base record

ZyActivityData* ZyActivityData::create() {
    return engine::finishCreate(new ZyActivityData(), true);
}

bool ZyActivityData::loadData(const Json::Value& json) {
    std::stringstream ss;
    readInt(ss, json, "map_id", m_mapId);
    readInt(ss, json, "map_icon", m_icon);
    // The type has to be settled before the entries are read, since it selects the class made for
    // each of them.
    m_type = activityTypeOf(convertValueToInt(ss, jsonMember(json, "map_type")));
    readText(json, "map_name", m_name);
    const int type = m_type;
    // Battle maps get stage records and types 101 to 109 get jump records; a type that fits
    // neither yields a null record.
    loadRecordArray(m_entries, json, "dungeon", [type](const Json::Value& entry) {
        engine::Object* record = nullptr;
        if (type == kActivityTypeBattle) {
            ZyActivityBattleData* battle = ZyActivityBattleData::create();
            battle->loadData(entry);
            record = battle;
        } else if (type >= 101 && type <= 109) {
            ZyActivityJumpData* jump = ZyActivityJumpData::create();
            jump->loadData(entry);
            record = jump;
        }
        return record;
    });
    return true;
}

bool ZyActivityData::saveData(Json::Value&) const { return true; }

// Without a record for this map the stages keep their flags. With one, each battle stage is set or
// cleared, so a stage absent from the list goes back to not passed. Jump entries fail the cast and
// are skipped.
void ZyActivityData::setActivityProgress(engine::Array* progressList) {
    if (!progressList) return;
    // Only the last record of this map counts; its ids go in a set once, so that the cost is
    // entries plus ids rather than their product.
    ZyActivityProgressData* last = nullptr;
    for (engine::Object* p : *progressList) {
        auto* progress = dynamic_cast<ZyActivityProgressData*>(p);
        if (progress && progress->getMapId() == m_mapId) last = progress;
    }
    if (!last) return;
    std::unordered_set<int> passed;
    for (engine::Object* object : *last->getPassedBattleIds()) {
        if (auto* id = dynamic_cast<engine::Integer*>(object)) passed.insert(id->getValue());
    }
    for (engine::Object* object : *m_entries) {
        if (auto* battle = dynamic_cast<ZyActivityBattleData*>(object))
            battle->setPassed(passed.count(battle->getBattleId()) != 0);
    }
}

// --- timed activities

ZyActivityTimeData* ZyActivityTimeData::create() {
    return engine::finishCreate(new ZyActivityTimeData(), true);
}

bool ZyActivityTimeData::loadData(const Json::Value& json) {
    // The base load comes first because the open window below rescales the power cost of the
    // stages it creates.
    ZyActivityData::loadData(json);
    readText(json, "show_time", m_showTime);
    readText(json, "map_desc", m_desc);
    m_remainText = engine::String::create("");
    const Json::Value& windows = jsonMember(json, "act_conf");
    if (!windows.isArray()) return true;
    std::stringstream ss;
    for (const Json::Value& window : windows) {
        const Json::Value& limit = jsonMember(window, "act_time_limit");
        if (!limit.isObject()) continue;
        const Json::Value& start = jsonMember(limit, "start_time");
        const Json::Value& end = jsonMember(limit, "end_time");
        int remain = -1;
        // Closed windows are skipped, and the break below ends the search at the first open one,
        // so multipliers of overlapping windows do not add up.
        if (!isActivatedByWeekday(start, end, remain)) continue;

        // A multiplier the window does not set, or sets to no number, stays 1.0.
        readFactor(window, "deciline", m_powerRate);
        readFactor(window, "coin", m_coinRate);
        readFactor(window, "drop_rate", m_dropRate);
        for (engine::Object* object : *getEntries()) {
            // Adding 0.5 before truncating rounds to the nearest whole number: a cost of 5 at rate
            // 0.5 gives 2.5 + 0.5 = 3. The scaled cost replaces the loaded one, so readers of
            // getPowerCost() see it without knowing about the window.
            if (auto* battle = dynamic_cast<ZyActivityBattleData*>(object))
                battle->setPowerCost(ZyTruncateToInt(battle->getPowerCost() * m_powerRate + 0.5f));
        }
        // An always-open window has no end to count down to.
        if (remain >= 0) {
            m_remainSeconds = remain;
            m_remainText = transformTime(int64_t(remain));
        }
        break;
    }
    return true;
}

// --- list and jump entries

void ZyActivityTexts::load(const Json::Value& json) {
    // List and jump records both hold this struct, so the two take these texts from the same keys.
    readText(json, "map_desc", desc);
    readText(json, "button_text", buttonText);
}

ZyActivityListData* ZyActivityListData::create() {
    return engine::finishCreate(new ZyActivityListData(), true);
}

bool ZyActivityListData::loadData(const Json::Value& json) {
    ZyActivityData::loadData(json);
    m_texts.load(json);
    return true;
}

ZyActivityJumpData* ZyActivityJumpData::create() {
    return engine::finishCreate(new ZyActivityJumpData(), true);
}

// A jump entry is an activity record itself, so the base load reads map fields and a nested
// "dungeon" array from the entry. Loading can therefore recurse as deep as the JSON nests.
bool ZyActivityJumpData::loadData(const Json::Value& json) {
    ZyActivityData::loadData(json);
    m_texts.load(json);
    return true;
}

// --- activity stages and progress

ZyActivityBattleData* ZyActivityBattleData::create() {
    return engine::finishCreate(new ZyActivityBattleData(), true);
}

bool ZyActivityBattleData::loadData(const Json::Value& json) {
    std::stringstream ss;
    readInt(ss, json, "dung_battle_id", m_battleId);
    readInt(ss, json, "dung_icon", m_icon);
    readInt(ss, json, "dung_steps", m_steps);
    readInt(ss, json, "dung_power_deciline", m_powerCost);
    // The stage's JSON is not asked for progress; the flag starts false and setActivityProgress()
    // sets it later. Loading a stage again drops the flag until progress is applied once more.
    m_passed = false;
    readText(json, "dung_name", m_name);
    loadRecordArray<ZyDungeonBossData>(m_bosses, json, "dung_boss");
    return true;
}

bool ZyActivityBattleData::saveData(Json::Value&) const { return true; }

ZyActivityProgressData* ZyActivityProgressData::create() {
    return engine::finishCreate(new ZyActivityProgressData(), true);
}

bool ZyActivityProgressData::loadData(const Json::Value& json) {
    std::stringstream ss;
    readInt(ss, json, "map_id", m_mapId);
    // Emptied before the array is checked, so a reload without "battle_id" leaves no passed stages
    // instead of the former ones.
    m_passed->removeAllObjects();
    const Json::Value& ids = jsonMember(json, "battle_id");
    if (ids.isArray()) {
        for (const Json::Value& id : ids)
            m_passed->addObject(engine::Integer::create(convertValueToInt(ss, id)));
    }
    return true;
}

bool ZyActivityProgressData::saveData(Json::Value&) const { return true; }

// Scans the list on each call, which suits a single question; setActivityProgress() builds a set
// because it asks for every stage of a map.
bool ZyActivityProgressData::isBattlePassed(int battleId) const {
    for (engine::Object* object : *m_passed) {
        auto* id = dynamic_cast<engine::Integer*>(object);
        if (id && id->getValue() == battleId) return true;
    }
    return false;
}
