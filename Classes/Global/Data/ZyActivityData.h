// Activity records of the activity list, and the weekly time windows that switch bonuses on.
#pragma once

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// True when (day1, hour1, minute1, second1) is not later than the second point.
bool isNormalTimeOrder(int day1, int hour1, int minute1, int second1, int day2, int hour2,
                       int minute2, int second2);
// Seconds forward from the first point of the week to the second, across the week's end if needed.
int computeRemainSeconds(int day1, int hour1, int minute1, int second1, int day2, int hour2,
                         int minute2, int second2);
// Whether the local time now lies in the weekly window (day 0 is Sunday); when it does, the
// seconds until the window closes. A negative day means always open (the seconds are not set).
bool isActivatedByWeekday(int startDay, int startHour, int startMinute, int startSecond, int endDay,
                          int endHour, int endMinute, int endSecond, int& remainSeconds);
// The same with {"day", "hour", "minute", "second"} objects.
bool isActivatedByWeekday(const Json::Value& start, const Json::Value& end, int& remainSeconds);

// One weekly window of a configuration ("act_conf" element: its "act_time_limit" with
// "start_time" and "end_time", and the multipliers "deciline", "coin" and "drop_rate", each 1.0
// when missing) and the bonus it switches on.
class ZyWeeklyWindowData : public engine::Object {
public:
    static ZyWeeklyWindowData* create();
    // False, and the window never opens, when the element holds no "act_time_limit" object.
    bool loadData(const Json::Value& json);

    // Whether the window is open now (local time); when it is, the seconds until it closes, or
    // -1 for a window that is always open.
    bool isOpenNow(int& remainSeconds) const;
    // Seconds from now until the window next opens: 0 while it is open, -1 when it never does.
    int secondsUntilOpen() const;
    float getPowerRate() const { return m_powerRate; }
    float getCoinRate() const { return m_coinRate; }
    float getDropRate() const { return m_dropRate; }

private:
    bool m_valid = false;
    int m_start[4] = {0, 0, 0, 0};  // day, hour, minute, second
    int m_end[4] = {0, 0, 0, 0};
    float m_powerRate = 1.0f;
    float m_coinRate = 1.0f;
    float m_dropRate = 1.0f;
};

// 0 for timed battles (server kinds 1..3), 101..109 as sent, 110 for anything else; 108 and 109
// are tasks without a jump, as 103 is.
typedef int ZyActivityType;
const ZyActivityType kActivityTypeBattle = 0;
const ZyActivityType kActivityTypeGiftList = 101;
const ZyActivityType kActivityTypeBuyStones = 102;
const ZyActivityType kActivityTypeTask = 103;
const ZyActivityType kActivityTypeWorldMap = 104;
const ZyActivityType kActivityTypeEvolve = 105;
const ZyActivityType kActivityTypeClaimed = 106;
const ZyActivityType kActivityTypePrize = 107;
const ZyActivityType kActivityTypeOther = 110;

class ZyActivityProgressData;

class ZyActivityData : public engine::Object {
public:
    static ZyActivityData* create();

    virtual bool loadData(const Json::Value& json);
    virtual bool saveData(Json::Value& json) const;
    // Marks each battle entry passed as the progress records of this activity's map say; a later
    // matching record overrides an earlier one.
    void setActivityProgress(engine::Array* progressList);

    int getMapId() const { return m_mapId; }
    int getMapIcon() const { return m_icon; }
    ZyActivityType getActivityType() const { return m_type; }
    // A gift-list row moves on as the player acts: a done task becomes a prize ready (107), a
    // claimed prize one taken (106); the rows share the record, so the change outlives them.
    void setActivityType(ZyActivityType type) { m_type = type; }
    engine::String* getMapName() const { return m_name; }
    // ZyActivityBattleData for kind 0, ZyActivityJumpData for kinds 101..109.
    engine::Array* getEntries() const { return m_entries; }

private:
    int m_mapId = 0;
    int m_icon = 0;
    ZyActivityType m_type = kActivityTypeOther;
    engine::RefPtr<engine::String> m_name;
    engine::RefPtr<engine::Array> m_entries = engine::Array::create();
};

// A timed activity: the first "act_conf" window open now sets its multipliers and countdown.
class ZyActivityTimeData : public ZyActivityData {
public:
    static ZyActivityTimeData* create();
    bool loadData(const Json::Value& json) override;

    engine::String* getShowTime() const { return m_showTime; }
    // Empty unless a window with an end is open.
    engine::String* getRemainTimeText() const { return m_remainText; }
    engine::String* getMapDesc() const { return m_desc; }
    int getRemainSeconds() const { return m_remainSeconds; }
    float getDropRate() const { return m_dropRate; }
    float getCoinRate() const { return m_coinRate; }
    float getPowerRate() const { return m_powerRate; }

private:
    engine::RefPtr<engine::String> m_showTime;
    engine::RefPtr<engine::String> m_remainText;
    engine::RefPtr<engine::String> m_desc;
    int m_remainSeconds = 0;
    float m_dropRate = 1.0f;
    float m_coinRate = 1.0f;
    float m_powerRate = 1.0f;
};

// The description and button text of list and jump entries, each taken only when a text.
struct ZyActivityTexts {
    void load(const Json::Value& json);
    engine::RefPtr<engine::String> desc;
    engine::RefPtr<engine::String> buttonText;
};

class ZyActivityListData : public ZyActivityData {
public:
    static ZyActivityListData* create();
    bool loadData(const Json::Value& json) override;

    engine::String* getMapDesc() const { return m_texts.desc; }
    engine::String* getButtonText() const { return m_texts.buttonText; }

private:
    ZyActivityTexts m_texts;
};

class ZyActivityJumpData : public ZyActivityData {
public:
    static ZyActivityJumpData* create();
    bool loadData(const Json::Value& json) override;

    engine::String* getMapDesc() const { return m_texts.desc; }
    engine::String* getButtonText() const { return m_texts.buttonText; }

private:
    ZyActivityTexts m_texts;
};

// One stage of a timed activity.
class ZyActivityBattleData : public engine::Object {
public:
    static ZyActivityBattleData* create();
    virtual bool loadData(const Json::Value& json);
    virtual bool saveData(Json::Value& json) const;

    int getBattleId() const { return m_battleId; }
    int getIcon() const { return m_icon; }
    int getSteps() const { return m_steps; }
    int getPowerCost() const { return m_powerCost; }
    void setPowerCost(int cost) { m_powerCost = cost; }
    bool isPassed() const { return m_passed; }
    void setPassed(bool passed) { m_passed = passed; }
    engine::String* getName() const { return m_name; }
    // ZyDungeonBossData records.
    engine::Array* getBosses() const { return m_bosses; }

private:
    int m_battleId = 0;
    int m_icon = 0;
    int m_steps = 0;
    int m_powerCost = 0;
    bool m_passed = false;
    engine::RefPtr<engine::String> m_name;
    engine::RefPtr<engine::Array> m_bosses = engine::Array::create();
};

// The player's progress in one time-limited dungeon.
class ZyActivityProgressData : public engine::Object {
public:
    static ZyActivityProgressData* create();
    virtual bool loadData(const Json::Value& json);
    virtual bool saveData(Json::Value& json) const;
    bool isBattlePassed(int battleId) const;

    int getMapId() const { return m_mapId; }
    // Engine integers.
    engine::Array* getPassedBattleIds() const { return m_passed; }

private:
    int m_mapId = 0;
    engine::RefPtr<engine::Array> m_passed = engine::Array::create();
};
