// The sign-in and online-time reward records: one reward item, the month's calendar and one
// online-time step.
#pragma once

#include <json/value.h>

#include "engine/base/Array.h"
#include "engine/base/Object.h"

// What a reward item gives.
enum ZySignInRewardType : int {
    kZySignInRewardNone = -1,
    kZySignInRewardHelpPoint = 1,
    kZySignInRewardMStone = 2,
    kZySignInRewardPetCard = 3,
    kZySignInRewardCoins = 4,
};

// The kind a "Reward_Type" text names: "HelpPointer", "M_Stone", "PetCard", "Coins"; none else.
ZySignInRewardType signInRewardTypeNamed(const std::string& text);

// One calendar day, one online reward item or what a sign-in gave: the kind, its amount and, for
// pet cards, the cards.
class ZyActivitySignInData : public engine::Object {
public:
    static ZyActivitySignInData* create();

    virtual int getKey() const { return m_key; }
    virtual void setKey(int key) { m_key = key; }
    virtual int getSignInRewardCoinNum() const { return m_coins; }
    virtual void setSignInRewardCoinNum(int n) { m_coins = n; }
    virtual int getSignInRewardMStoneNum() const { return m_mstones; }
    virtual void setSignInRewardMStoneNum(int n) { m_mstones = n; }
    virtual int getSignInRewardHelpPointNum() const { return m_helpPoints; }
    virtual void setSignInRewardHelpPointNum(int n) { m_helpPoints = n; }
    virtual int getSignInRewardType() const { return m_type; }
    virtual void setSignInRewardType(int type) { m_type = type; }
    // ZyCardData records; replaced as a whole (null fails the internal check "setPets").
    engine::Array* getPets() const { return m_pets; }
    void setPets(engine::Array* pets);

    // One calendar day or online reward item: "Reward_Type", "Num", "PetId" cards from the
    // handbook.
    void loadConfig(int key, const Json::Value& item);
    // The answer of the sign-in reward: "RewardType", "RewardNum", "RewardPet" cards.
    virtual bool loadData(const Json::Value& answer);
    // Writes nothing.
    virtual bool saveData(Json::Value& /*json*/) const { return true; }

private:
    bool init();
    // Sets the amount of `type` to `amount`.
    void setAmount(int type, int amount);

    int m_key = 0;
    int m_coins = 0;
    int m_mstones = 0;
    int m_helpPoints = 0;
    int m_type = kZySignInRewardNone;
    engine::RefPtr<engine::Array> m_pets;
};

// The month's sign-in calendar: the month of the server time's local date, the days signed and
// the days' rewards.
class ZyActivitySignInDataList : public engine::Object {
public:
    static ZyActivitySignInDataList* create();
    virtual int getSignInRewardCurMonth() const { return m_month; }
    virtual engine::Array* getSignIndataList() const { return m_days; }
    virtual int getTotalSignInDay() const { return m_signedDays; }
    // "count" and the "SignInConf" days, ascending by key, at most the month's days. The month
    // is that of the local date (the process's time zone) of the data manager's server time.
    virtual bool loadData(const Json::Value& answer);
    // Writes nothing.
    virtual bool saveData(Json::Value& /*json*/) const { return true; }
    // 28 to 31; February has 29 in leap years. A month outside 1..12 gives 31.
    static int GetDaysInMonth(int year, int month);

private:
    bool init();
    int m_month = 1;
    int m_signedDays = 1;
    engine::RefPtr<engine::Array> m_days;
};

// One online-time reward: its key, its own wait, the running total of the waits up to it and its
// reward items.
class ZyOnlineRewardData : public engine::Object {
public:
    static ZyOnlineRewardData* create();
    virtual int getKey() const { return m_key; }
    virtual void setKey(int key) { m_key = key; }
    virtual int getWaitTime() const { return m_wait; }
    virtual void setWaitTime(int seconds) { m_wait = seconds; }
    virtual int getWaitTotalTime() const { return m_totalWait; }
    virtual void setWaitTotalTime(int seconds) { m_totalWait = seconds; }
    // ZyActivitySignInData items.
    engine::Array* getRewards() const { return m_rewards; }

private:
    bool init();
    int m_key = 0;
    int m_wait = 0;
    int m_totalWait = 0;
    engine::RefPtr<engine::Array> m_rewards;
};
