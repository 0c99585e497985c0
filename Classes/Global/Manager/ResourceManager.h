// File names of pet and dungeon pictures (stand-in: the pet picture only).
#pragma once

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"
#include "engine/base/Values.h"

// FIXME: replaced by the resource manager (head pictures, type and element names, the screens'
// resource sets, the team panels); this keeps the pet picture's name.
class ResourceManager : public engine::Object, public ZySingleton<ResourceManager> {
public:
    // "pet/pet%03d.png" of the looks number, unchecked; autoreleased.
    engine::String* getPetFile(int looks);

private:
    friend class engine::Singleton<ResourceManager>;
    ResourceManager() = default;
};
