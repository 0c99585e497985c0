// The sign-in records: the month's calendar, a day's reward and the sign-in answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "../JsonFixture.h"
#include "Activity/ZyActivitySignInData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/test/Rig.h"

namespace {
// The index must be below the calendar's count. It is a position from 0, while the day's key
// starts at 1.
ZyActivitySignInData* dayAt(ZyActivitySignInDataList* calendar, unsigned i) {
    return calendar->getSignIndataList()->objectAtIndexAs<ZyActivitySignInData>(i);
}

// A calendar of `days` coin days keyed 1..days.
Json::Value coinDays(int days) {
    // The amount follows from the key (day 7 gives 700), so a reward attached to the wrong day
    // would show. A number of days beyond the month's length is allowed, and the tests use it to
    // check the cut.
    Json::Value answer;
    answer["count"] = 2;
    for (int d = 1; d <= days; ++d) {
        Json::Value& day = answer["SignInConf"][std::to_string(d)];
        day["Reward_Type"] = "Coins";
        day["Num"] = d * 100;
    }
    return answer;
}

// Sets the process's time zone for the scope, then puts the rig's back.
struct TimeZone {
    // The change of TZ takes effect for the C library's local time through tzset, so the two calls
    // belong together.
    explicit TimeZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Goes back to the fixed zone UTC, not to a remembered value, so nested scopes would not
    // restore an outer zone.
    ~TimeZone() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};
}  // namespace

TEST(ZyActivitySignInDataList, DaysInMonth) {
    struct Case {
        int year, month, days;
    };
    // Both century rules are covered: 2000 divides by 400 and is a leap year, 2100 divides by 100
    // alone and is not. Month 13 is out of range and gets 31 days.
    const Case cases[] = {{2000, 2, 29}, {2100, 2, 28}, {2024, 2, 29},  {2023, 2, 28},
                          {2023, 1, 31}, {2023, 4, 30}, {2023, 12, 31}, {2023, 13, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(ZyActivitySignInDataList::GetDaysInMonth(c.year, c.month), c.days)
            << c.year << "-" << c.month;
}

TEST(ZyActivitySignInDataList, DaysAreSortedByKeyAndCutToTheMonth) {
    engine::test::Rig rig;  // 2026-01-05: a 31-day month
    ZyActivitySignInDataList* calendar = ZyActivitySignInDataList::create();
    // The answer's members come in text order: "1", "10", "11", ...
    ASSERT_TRUE(calendar->loadData(coinDays(35)));
    EXPECT_EQ(calendar->getSignInRewardCurMonth(), 1);
    EXPECT_EQ(calendar->getTotalSignInDay(), 2);
    ASSERT_EQ(calendar->getSignIndataList()->count(), 31u);
    for (unsigned i = 0; i < 31; ++i) {
        EXPECT_EQ(dayAt(calendar, i)->getKey(), static_cast<int>(i) + 1);
        EXPECT_EQ(dayAt(calendar, i)->getSignInRewardCoinNum(), static_cast<int>(i + 1) * 100);
    }
    // Fewer entries than days: all of them.
    calendar->loadData(coinDays(4));
    EXPECT_EQ(calendar->getSignIndataList()->count(), 4u);
}

TEST(ZyActivitySignInDataList, TheMonthIsTheLocalDateOfTheServerTime) {
    engine::test::RigOptions options;
    options.wallEpoch = 1769889600;  // 2026-01-31 20:00 UTC
    engine::test::Rig rig(options);
    struct Case {
        const char* zone;
        int64_t offset;
        int month;
        unsigned days;
    };
    // A POSIX zone counts hours west, so CST-8 is eight hours ahead of UTC. The offset of five
    // hours moves 20:00 to 01:00 on the 1st of February, and 31 days back is the 31st of December.
    const Case cases[] = {
        {"UTC", 0, 1, 31},
        {"CST-8", 0, 2, 28},           // 04:00 on the 1st of February there
        {"UTC", 5 * 3600, 2, 28},      // the server is five hours ahead
        {"UTC", -31 * 86400, 12, 31},  // a month behind
    };
    for (const Case& c : cases) {
        // Zone and offset are set before the load because the month is worked out there. The scope
        // ends with each case, so the next one starts from UTC.
        TimeZone zone(c.zone);
        ZyDataManager::sharedInstance()->setServerTimeOffset(c.offset);
        ZyActivitySignInDataList* calendar = ZyActivitySignInDataList::create();
        calendar->loadData(coinDays(35));
        EXPECT_EQ(calendar->getSignInRewardCurMonth(), c.month) << c.zone << " " << c.offset;
        EXPECT_EQ(calendar->getSignIndataList()->count(), c.days) << c.zone << " " << c.offset;
    }
}

TEST(ZyActivitySignInData, ADayTakesItsKindAndAmountFromItsTexts) {
    engine::test::Rig rig;
    // The handbook is filled first because a day's cards are made from its entries. Id 999 is left
    // out on purpose, for the unknown card.
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(testjson::parse(R"({
        "pet_conf": [{"pet_conf_id": 158, "pet_name": "Cinder", "pet_looks": 58},
                     {"pet_conf_id": 10030, "pet_name": "Helm", "pet_looks": 30}]})")));
    struct Case {
        const char* json;
        int type, coins, stones, helpPoints;
        unsigned pets;
    };
    // Only the amount of the day's own kind is filled. An amount given as text is read as a
    // number, an unknown or missing kind drops its amount, and an id the handbook lacks still
    // counts as a pet, which makes three.
    const Case cases[] = {
        {R"({"Reward_Type": "Coins", "Num": 25000})", kZySignInRewardCoins, 25000, 0, 0, 0},
        {R"({"Reward_Type": "M_Stone", "Num": "7"})", kZySignInRewardMStone, 0, 7, 0, 0},
        {R"({"Reward_Type": "HelpPointer", "Num": 20})", kZySignInRewardHelpPoint, 0, 0, 20, 0},
        {R"({"Reward_Type": "PetCard", "PetId": [158, 10030, 999]})", kZySignInRewardPetCard, 0, 0,
         0, 3},
        {R"({"Reward_Type": "Gems", "Num": 9})", kZySignInRewardNone, 0, 0, 0, 0},
        {R"({"Num": 9})", kZySignInRewardNone, 0, 0, 0, 0},
        {R"("not an object")", kZySignInRewardNone, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ZyActivitySignInData* day = ZyActivitySignInData::create();
        day->loadConfig(6, testjson::parse(c.json));
        // The key comes from the argument, so even a day whose entry is not an object keeps it.
        EXPECT_EQ(day->getKey(), 6);
        EXPECT_EQ(day->getSignInRewardType(), c.type) << c.json;
        EXPECT_EQ(day->getSignInRewardCoinNum(), c.coins) << c.json;
        EXPECT_EQ(day->getSignInRewardMStoneNum(), c.stones) << c.json;
        EXPECT_EQ(day->getSignInRewardHelpPointNum(), c.helpPoints) << c.json;
        EXPECT_EQ(day->getPets()->count(), c.pets) << c.json;
    }
    // Cards of the handbook's entries, an equipment card above 10000, and an empty card for an
    // id the handbook lacks.
    ZyActivitySignInData* day = ZyActivitySignInData::create();
    day->loadConfig(4,
                    testjson::parse(R"({"Reward_Type": "PetCard", "PetId": [158, 10030, 999]})"));
    auto* pet = day->getPets()->objectAtIndexAs<ZyCardData>(0);
    // The looks differ from the conf id, 58 against 158, so the value must come from the handbook
    // entry.
    EXPECT_EQ(pet->getPetLooks(), 58);
    EXPECT_FALSE(pet->isEquipCard());
    EXPECT_TRUE(day->getPets()->objectAtIndexAs<ZyCardData>(1)->isEquipCard());
    auto* unknown = day->getPets()->objectAtIndexAs<ZyCardData>(2);
    EXPECT_EQ(unknown->getPetConfId(), 0);
    // The name is null and not an empty text, so code that shows a day's cards has to check it.
    EXPECT_EQ(unknown->getPetName(), nullptr);
}

TEST(ZyActivitySignInData, TheSignInAnswerGivesLevelOneCards) {
    engine::test::Rig rig;
    ZyActivitySignInData* reward = ZyActivitySignInData::create();
    // The answer names its members differently from the calendar (RewardType, RewardNum and
    // RewardPet) and goes through loadData, which takes no key, so the key stays 0.
    ASSERT_TRUE(reward->loadData(testjson::parse(R"({"RewardType": "PetCard", "RewardNum": 2,
        "RewardPet": [{"pet_id": "41", "pet_conf_id": 158, "pet_level": 30},
                      {"pet_id": "42", "pet_conf_id": 10030, "pet_level": 5}, 7]})")));
    EXPECT_EQ(reward->getSignInRewardType(), kZySignInRewardPetCard);
    EXPECT_EQ(reward->getKey(), 0);
    ASSERT_EQ(reward->getPets()->count(), 2u);  // the number is no card
    auto* pet = reward->getPets()->objectAtIndexAs<ZyCardData>(0);
    EXPECT_EQ(pet->getPetId()->getString(), "41");
    // The answer says level 30, but the card is given at level 1.
    EXPECT_EQ(pet->getPetLevel(), 1);
    EXPECT_TRUE(reward->getPets()->objectAtIndexAs<ZyCardData>(1)->isEquipCard());

    ZyActivitySignInData* coins = ZyActivitySignInData::create();
    coins->loadData(testjson::parse(R"({"RewardType": "Coins", "RewardNum": 900})"));
    EXPECT_EQ(coins->getSignInRewardCoinNum(), 900);
    // A kind that is a number instead of a text is not refused: the load succeeds, and the reward
    // is of kind none.
    ZyActivitySignInData* odd = ZyActivitySignInData::create();
    EXPECT_TRUE(odd->loadData(testjson::parse(R"({"RewardType": 3, "RewardNum": 900})")));
    EXPECT_EQ(odd->getSignInRewardType(), kZySignInRewardNone);
}
