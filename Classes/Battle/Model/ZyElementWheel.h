// The element wheel: which element beats which, the factor of a hit, and the stone of each element.
#pragma once

#include "Global/Data/ZyPetProperty.h"

// The element that `property` beats; -1 for none; 0 (water) for any value off the wheel.
int weaknessProperty(int property);
// The element that beats `property`; -1 for none; 0 (water) for any value off the wheel.
int strengthProperty(int property);
// 2.0 when the defender is the attacker's weakness, 0.5 when it is its strength, else 1.0.
float getDamagePlus(int attacker, int defender);
// Stone types 1..5 to elements; anything else -1.
int convertStoneTypeToPetProp(int type);
// Elements (and -1 for none) to stone types; anything else -2.
int convertPetPropToStoneType(int property);
