// The orders of the pet grids and the bag.
#pragma once

#include <cstdint>

namespace engine {
class Array;
}

// The orders of the pet grids.
enum DataSortType : int {
    kDataSortCost = 0,
    kDataSortLevel = 1,
    kDataSortNewest = 2,
    kDataSortProperty = 3,
    kDataSortPetType = 4,
    kDataSortAttack = 5,
    kDataSortHP = 6,
    kDataSortRecovery = 7,
    kDataSortNone = 8,
    kDataSortConfId = 9,
    kDataSortCardId = 10,
};

// Orders of arrays of cards, or of friends by their leader pets.
class ZyPetSort {
public:
    // The sort key of an entry, or of a friend's leader pet; -1 for a missing entry or card and
    // for an unknown sort type.
    static int64_t getValueOfIndex(const engine::Array* array, int index, int sortType);
    // The rank of a pet type in the pet-type order (8 first, 0 last); -1 outside 0..9.
    static int resortType(int petType);
    // Orders the array ascending by (key, configuration id, card id number).
    static void heapSortData(engine::Array* array, int sortType);
    static void percolateDown(engine::Array* array, int index, int size, int sortType);

private:
    // True when entry a sorts before entry b.
    static bool sortsBefore(const engine::Array* array, int a, int b, int sortType);
};
