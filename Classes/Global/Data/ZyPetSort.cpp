// The orders of the pet grids and the bag: a heap sort by one key, ties by configuration id and
// card id.
#include "Global/Data/ZyPetSort.h"

#include <cstdlib>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyFriendData.h"
#include "engine/base/Array.h"

// Sorts an array of cards, or of friends through their leader pets, in place. heapSortData builds
// a heap with the last entry in order at its root and moves that root behind the shrinking heap,
// with percolateDown repairing the heap after each exchange. Entries are compared by sortsBefore,
// which takes its keys from getValueOfIndex. Keys always ascend, so orders that want the highest
// value first negate it.
int ZyPetSort::resortType(int petType) {
    // Indexed by pet type: type 8 has rank 0 and leads, type 9 has rank 1, type 7 rank 2, and type
    // 0 comes last with rank 9.
    static const int kRanks[] = {9, 3, 4, 6, 5, 7, 8, 2, 0, 1};
    return petType >= 0 && petType <= 9 ? kRanks[petType] : -1;
}

namespace {
// The card an entry stands for: itself, or a friend's leader pet.
ZyCardData* cardOf(const engine::Array* array, int index) {
    if (!array || index < 0 || static_cast<unsigned>(index) >= array->count()) return nullptr;
    engine::Object* entry = array->objectAtIndex(static_cast<unsigned>(index));
    if (auto* card = dynamic_cast<ZyCardData*>(entry)) return card;
    if (auto* person = dynamic_cast<ZyFriendData*>(entry)) return person->getLeaderPet();
    return nullptr;
}

int propertyRank(int property) {
    // Fire, water, wood, light, dark; none (and anything else) first.
    switch (property) {
    case kPetPropertyFire: return 1;
    case kPetPropertyWater: return 2;
    case kPetPropertyWood: return 3;
    case kPetPropertyLight: return 4;
    case kPetPropertyDark: return 5;
    default: return 0;
    }
}

int64_t cardIdNumber(const ZyCardData* card) {
    const engine::String* id = card ? card->getPetId() : nullptr;
    // Compared as a number, so that id "9" comes before "10", which text order would reverse. A
    // missing id counts as 0.
    return id ? std::strtoll(id->getCString(), nullptr, 10) : 0;
}
}  // namespace

int64_t ZyPetSort::getValueOfIndex(const engine::Array* array, int index, int sortType) {
    const ZyCardData* card = cardOf(array, index);
    if (!card) return -1;
    switch (sortType) {
    // Negated to put the highest first: costs 30 and 50 become -30 and -50. Widening before the
    // negation keeps the smallest int from overflowing.
    case kDataSortCost: return -static_cast<int64_t>(card->getPetDecline());
    case kDataSortLevel: return -static_cast<int64_t>(card->getPetLevel());
    case kDataSortNewest: return -static_cast<int64_t>(card->getCreateTime());
    case kDataSortProperty: return propertyRank(card->getPetProperty());
    case kDataSortPetType: return resortType(card->getPetType());
    case kDataSortAttack: return -static_cast<int64_t>(card->getPetAtk());
    case kDataSortHP: return -static_cast<int64_t>(card->getPetHP());
    case kDataSortRecovery: return -static_cast<int64_t>(card->getPetRecovery());
    case kDataSortConfId: return card->getPetConfId();
    case kDataSortCardId: return cardIdNumber(card);
    // With kDataSortNone all keys are equal, which leaves the order to the configuration and card
    // ids.
    default: return -1;
    }
}

bool ZyPetSort::sortsBefore(const engine::Array* array, int a, int b, int sortType) {
    const int64_t keyA = getValueOfIndex(array, a, sortType);
    const int64_t keyB = getValueOfIndex(array, b, sortType);
    // Heap sort does not keep equal entries in their old order, so the ids below are what make the
    // result repeatable.
    if (keyA != keyB) return keyA < keyB;
    const ZyCardData* cardA = cardOf(array, a);
    const ZyCardData* cardB = cardOf(array, b);
    const int confA = cardA ? cardA->getPetConfId() : 0;
    const int confB = cardB ? cardB->getPetConfId() : 0;
    if (confA != confB) return confA < confB;
    return cardIdNumber(cardA) < cardIdNumber(cardB);
}

void ZyPetSort::percolateDown(engine::Array* array, int index, int size, int sortType) {
    // Expects both subtrees of `index` to be heaps already; only entries below `size` belong to
    // the heap.
    for (int child = 2 * index + 1; child < size; child = 2 * index + 1) {
        if (child + 1 < size && sortsBefore(array, child, child + 1, sortType)) ++child;
        if (sortsBefore(array, index, child, sortType))
            array->exchangeObjectAtIndex(static_cast<unsigned>(index),
                                         static_cast<unsigned>(child));
        index = child;
    }
}

void ZyPetSort::heapSortData(engine::Array* array, int sortType) {
    if (!array) return;
    const int n = static_cast<int>(array->count());
    // n / 2 - 1 is the last entry with a child: with 5 entries the building starts at index 1.
    // Arrays of 0 or 1 entries pass both loops untouched.
    for (int i = n / 2 - 1; i >= 0; --i) percolateDown(array, i, n, sortType);
    for (int last = n - 1; last > 0; --last) {
        array->exchangeObjectAtIndex(0, static_cast<unsigned>(last));
        percolateDown(array, 0, last, sortType);
    }
}
