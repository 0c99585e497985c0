// Fitting and taking off equipment.
#include "Pets/ZyPetEquipment.h"

#include "Global/Data/ZyCardData.h"

bool ZyPetEquipment::fit(ZyPetData* pet, int slot, ZyEquipData* equip, bool asSubProperty) {
    if (!pet || slot < 0 || slot > 1) return false;
    // The old piece is held while it changes hands: the slot may be its last holder.
    engine::RefPtr<ZyEquipData> old = pet->getEquipData(slot);
    if (old == equip) {
        pet->addEquipData(equip, slot, asSubProperty);
        return true;
    }
    engine::RefPtr<ZyEquipData> keep = equip;
    if (equip) takeOff(equip);
    pet->addEquipData(equip, slot, asSubProperty);
    if (equip) equip->setWearer(pet);
    if (old && old->getWearer() == pet) old->setWearer(nullptr);
    return true;
}

ZyPetData* ZyPetEquipment::takeOff(ZyEquipData* equip) {
    if (!equip) return nullptr;
    ZyPetData* wearer = equip->getWearer();
    engine::RefPtr<ZyEquipData> keep = equip;
    if (wearer) wearer->removeEquipData(equip);
    equip->setWearer(nullptr);
    return wearer;
}
