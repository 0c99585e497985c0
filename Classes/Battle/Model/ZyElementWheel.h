// The element wheel: which element beats which, and the factor of a hit.
#pragma once

#include "Global/Data/ZyPetProperty.h"

// The element that `property` beats; -1 for none; 0 (water) for any value off the wheel.
int weaknessProperty(int property);
// The element that beats `property`; -1 for none; 0 (water) for any value off the wheel.
int strengthProperty(int property);
// 2.0 when the defender is the attacker's weakness, 0.5 when it is its strength, else 1.0.
float getDamagePlus(int attacker, int defender);
