// The element wheel: which element beats which, the factor of a hit, and the stone of each element.
#include "Battle/Model/ZyElementWheel.h"

namespace {
struct WheelEntry {
    int weakness;
    int strength;
};

// Indexed by element + 1: none, water, fire, wood, light, dark.
const WheelEntry kWheel[] = {
    {kPetPropertyNone, kPetPropertyNone},  {kPetPropertyFire, kPetPropertyWood},
    {kPetPropertyWood, kPetPropertyWater}, {kPetPropertyWater, kPetPropertyFire},
    {kPetPropertyDark, kPetPropertyDark},  {kPetPropertyLight, kPetPropertyLight},
};

// Values off the wheel answer water, as the game always has: a poison hit (element -3) thus
// counts as having water for its weakness and strength.
const WheelEntry* entryOf(int property) {
    if (property < kPetPropertyNone || property > kPetPropertyDark) return nullptr;
    return &kWheel[property + 1];
}
}  // namespace

int weaknessProperty(int property) {
    const WheelEntry* entry = entryOf(property);
    return entry ? entry->weakness : kPetPropertyWater;
}

int strengthProperty(int property) {
    const WheelEntry* entry = entryOf(property);
    return entry ? entry->strength : kPetPropertyWater;
}

float getDamagePlus(int attacker, int defender) {
    if (defender == weaknessProperty(attacker)) return 2.0f;
    if (defender == strengthProperty(attacker)) return 0.5f;
    return 1.0f;
}

int convertStoneTypeToPetProp(int type) {
    switch (type) {
    case 1: return kPetPropertyFire;
    case 2: return kPetPropertyWater;
    case 3: return kPetPropertyWood;
    case 4: return kPetPropertyLight;
    case 5: return kPetPropertyDark;
    default: return -1;
    }
}

int convertPetPropToStoneType(int property) {
    switch (property) {
    case -1: return 0;
    case kPetPropertyWater: return 2;
    case kPetPropertyFire: return 1;
    case kPetPropertyWood: return 3;
    case kPetPropertyLight: return 4;
    case kPetPropertyDark: return 5;
    default: return -2;
    }
}
