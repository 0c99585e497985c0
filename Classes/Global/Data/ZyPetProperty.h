// The element of a pet or enemy, and the pet type.
#pragma once

// -1 none, 0 water, 1 fire, 2 wood, 3 light, 4 dark.
enum ZyPetProperty : int {
    kPetPropertyNone = -1,
    kPetPropertyWater = 0,
    kPetPropertyFire = 1,
    kPetPropertyWood = 2,
    kPetPropertyLight = 3,
    kPetPropertyDark = 4,
};

// A pet type number (0..9 in use); an enum of its own so that overloads on a plain int and on a
// pet type stay apart.
enum ZyPetType : int {};
