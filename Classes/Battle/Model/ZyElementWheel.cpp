// The element wheel: which element beats which, and the factor of a hit.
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
