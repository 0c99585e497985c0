// Fitting equipment to a pet and taking it off, with both cards' links kept right: the pet holds
// its pieces, and each piece names the pet that wears it.
#pragma once

class ZyEquipData;
class ZyPetData;

class ZyPetEquipment {
public:
    // Puts the piece into the pet's slot (0 or 1; null empties it), with the sub-element from
    // that slot when asked. The piece that was in the slot is worn by no one afterwards; a piece
    // worn elsewhere, by another pet or in the pet's other slot, leaves that place first. False,
    // with nothing changed, for no pet or a slot other than 0 and 1.
    static bool fit(ZyPetData* pet, int slot, ZyEquipData* equip, bool asSubProperty);
    // Takes the piece off whoever wears it; the former wearer, or null.
    static ZyPetData* takeOff(ZyEquipData* equip);
};
