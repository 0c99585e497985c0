// Reading a dungeon back in the tests: its floors' monsters, floor by floor.
#pragma once

#include <vector>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"

namespace testdungeon {

// The configuration ids of each floor's monsters, in order.
inline std::vector<std::vector<int>> floorIds(ZyDungeonData* dungeon) {
    std::vector<std::vector<int>> floors;
    for (engine::Object* floor : *dungeon->getFloors()) {
        floors.emplace_back();
        for (engine::Object* enemy : *static_cast<engine::Array*>(floor))
            floors.back().push_back(static_cast<ZyPetData*>(enemy)->getPetConfId());
    }
    return floors;
}

}  // namespace testdungeon
