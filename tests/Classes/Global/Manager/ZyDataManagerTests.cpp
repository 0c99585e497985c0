// The data manager's bag sort and server clock.
#include "Global/Manager/ZyDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyFriendData.h"
#include "engine/platform/Clock.h"
#include "engine/test/Rig.h"

namespace {
struct Card {
    int confId;
    // Not owned: the text has to live until makeCard has copied it into the JSON value.
    const char* id;
    int cost, profer, type;
};

// Builds the card through the JSON loader, so the sort sees fields filled the same way as those of
// a card from an answer.
ZyCardData* makeCard(const Card& c) {
    Json::Value json;
    json["pet_conf_id"] = c.confId;
    json["pet_id"] = c.id;
    json["pet_decline"] = c.cost;
    json["pet_profer"] = c.profer;
    json["pet_type"] = c.type;
    return ZyCardData::createWithJson(json);
}

engine::Array* makeCards(const std::vector<Card>& cards) {
    engine::Array* array = engine::Array::create();
    for (const Card& c : cards) array->addObject(makeCard(c));
    return array;
}

// Reads the ids in array order, so that a whole sort result can be compared with one list.
std::vector<std::string> ids(const engine::Array* array) {
    std::vector<std::string> out;
    for (engine::Object* o : *array)
        out.push_back(static_cast<ZyCardData*>(o)->getPetId()->getString());
    return out;
}
}  // namespace

TEST(ZyDataManager, SortKeysOrderTheBag) {
    engine::test::Rig rig;
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    struct Case {
        int sortType;
        std::vector<Card> cards;
        std::vector<std::string> order;
    };
    // In the first case "b" leads with cost 8; "c" and "a" both cost 5, so the lower configuration
    // id, 20 before 30, decides. Cost therefore runs downwards while the tie-breakers run upwards.
    // Card ids compare as numbers: "9" comes before "10", which text order would reverse. Pet
    // types follow a fixed ranking, with 8, 9 and 7 ahead of 0.
    const Case cases[] = {
        {kDataSortCost,
         {{30, "a", 5, 2, 1}, {10, "b", 8, 2, 1}, {20, "c", 5, 2, 1}},
         {"b", "c", "a"}},
        // No key of its own: configuration id, then the card id as a number.
        {kDataSortNone,
         {{7, "10", 1, 2, 1}, {7, "9", 9, 2, 1}, {3, "50", 1, 2, 1}},
         {"50", "9", "10"}},
        {kDataSortPetType,
         {{1, "t0", 0, 2, 0}, {2, "t8", 0, 2, 8}, {3, "t9", 0, 2, 9}, {4, "t7", 0, 2, 7}},
         {"t8", "t9", "t7", "t0"}},
        // No element first, then fire, water, wood, light, dark.
        {kDataSortProperty,
         {{1, "dark", 0, 5, 1}, {2, "none", 0, 0, 1}, {3, "water", 0, 1, 1}, {4, "fire", 0, 2, 1}},
         {"none", "fire", "water", "dark"}},
        {kDataSortCardId,
         {{1, "300", 0, 2, 1}, {1, "20", 0, 2, 1}, {1, "1000", 0, 2, 1}},
         {"20", "300", "1000"}},
    };
    for (const Case& c : cases) {
        engine::Array* cards = makeCards(c.cards);
        // Sorts the array in place, so the same array is read back afterwards.
        manager->heapSortData(cards, c.sortType);
        EXPECT_EQ(ids(cards), c.order) << "sort type " << c.sortType;
    }
    // An index past the end and an unknown sort type both give -1 instead of a key.
    EXPECT_EQ(manager->getValueOfIndex(makeCards({}), 0, kDataSortCost), -1);
    EXPECT_EQ(manager->getValueOfIndex(makeCards({{1, "1", 3, 2, 1}}), 0, 42), -1);
}

// Checks the heap sort against the standard library on 300 random cards, for several sort types.
TEST(ZyDataManager, HeapSortMatchesAStableSortByTheTriple) {
    engine::test::Rig rig;
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    // The fixed seed gives the same cards on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<Card> cards;
    std::vector<std::string> names;
    // All names are made before the first card borrows a c_str() from them. Growing the vector
    // later could move the strings and leave those pointers dangling.
    for (int i = 0; i < 300; ++i) names.push_back(std::to_string(random() % 100000));
    // The ranges are small on purpose of ties: 300 cards share 40 configuration ids, so at least
    // one id occurs eight times or more and the tie-breakers are put to work.
    for (int i = 0; i < 300; ++i)
        cards.push_back({static_cast<int>(random() % 40), names[static_cast<size_t>(i)].c_str(),
                         static_cast<int>(random() % 12), static_cast<int>(random() % 6),
                         static_cast<int>(random() % 12)});
    for (int type : {kDataSortCost, kDataSortProperty, kDataSortPetType, kDataSortConfId}) {
        engine::Array* sorted = makeCards(cards);
        // Stays unsorted, so that position i in it and in the snapshot below mean the same card
        // when the key is read.
        engine::Array* reference = makeCards(cards);
        manager->heapSortData(sorted, type);
        std::vector<engine::Object*> items = reference->snapshot();
        std::vector<std::tuple<int64_t, int, int64_t, engine::Object*>> keyed;
        for (unsigned i = 0; i < items.size(); ++i) {
            auto* card = static_cast<ZyCardData*>(items[i]);
            keyed.emplace_back(manager->getValueOfIndex(reference, static_cast<int>(i), type),
                               card->getPetConfId(), card->getPetId()->intValue(), card);
        }
        // Compares the key, the configuration id and the card id, all ascending, and leaves out
        // the pointer, since an address would make the order differ between runs.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
                   std::make_tuple(std::get<0>(b), std::get<1>(b), std::get<2>(b));
        });
        for (unsigned i = 0; i < items.size(); ++i) {
            auto* got = sorted->objectAtIndexAs<ZyCardData>(i);
            auto* want = static_cast<ZyCardData*>(std::get<3>(keyed[i]));
            // Compares values and not pointers: a heap sort is not stable, so cards equal in all
            // three parts may come out in either order.
            ASSERT_EQ(manager->getValueOfIndex(sorted, static_cast<int>(i), type),
                      std::get<0>(keyed[i]))
                << "type " << type << " at " << i;
            ASSERT_EQ(got->getPetConfId(), want->getPetConfId()) << "type " << type << " at " << i;
            ASSERT_EQ(got->getPetId()->intValue(), want->getPetId()->intValue());
        }
    }
}

TEST(ZyDataManager, FriendsSortByTheirLeaderPet) {
    engine::test::Rig rig;
    engine::Array* people = engine::Array::create();
    for (int cost : {2, 9, 5}) {
        ZyFriendData* person = ZyFriendData::create();
        Json::Value json;
        // JsonCpp creates the missing levels on access, so this one line builds the array, its
        // first element and the inner object; the reference then fills them in place.
        Json::Value& leader = json["pet_leader_info"][0]["pet_basic_info"];
        leader["pet_conf_id"] = 1;
        leader["pet_decline"] = cost;
        leader["pet_id"] = std::to_string(cost);
        person->loadData(json);
        people->addObject(person);
    }
    ZyDataManager::sharedInstance()->heapSortData(people, kDataSortCost);
    std::vector<int> costs;
    for (engine::Object* o : *people) {
        ZyPetData* leader = static_cast<ZyFriendData*>(o)->getLeaderPet();
        // A person without a leader gives -1, which fails the comparison below instead of reading
        // through a null pointer.
        costs.push_back(leader ? leader->getPetDecline() : -1);
    }
    EXPECT_EQ(costs, (std::vector<int>{9, 5, 2}));
}

TEST(ZyDataManager, ServerTimeIsLocalTimePlusTheOffset) {
    engine::test::Rig rig;
    ZyDataManager* manager = ZyDataManager::sharedInstance();
    const int64_t local = engine::Clock::getInstance()->wallSeconds();
    // Before an offset is set the server time equals the local one. The exact comparison relies on
    // the clock standing still between the two reads.
    EXPECT_EQ(manager->getServerTime(), local);
    // A negative offset means the server is behind: 120 seconds are taken off the local time.
    manager->setServerTimeOffset(-120);
    EXPECT_EQ(manager->getServerTime(), local - 120);
}
