// The player's role (stand-in): notifying setters, the bag and the attack teams.
#include "Global/Data/ZyPlayerData.h"

#include "engine/scene/NotificationCenter.h"

const char* const kPlayerDataUpdateNotification = "PlayerDataUpdateNotification";

ZyPetData* ZyAtkTeam::getPetDataAtIndex(int slot) const {
    return slot >= 0 && slot < kSlots ? m_slots[slot] : nullptr;
}

bool ZyAtkTeam::setPetDataAtIndex(int slot, ZyPetData* pet) {
    if (slot < 0 || slot >= kSlots || m_slots[slot] == pet) return false;
    m_slots[slot] = pet;
    return true;
}

ZyPlayerData* ZyPlayerData::create() {
    ZyPlayerData* player = new ZyPlayerData();
    return engine::finishCreate(player, player->init());
}

bool ZyPlayerData::init() {
    m_bag = engine::Array::create();
    m_teams = engine::Array::create();
    for (int i = 0; i < kTeams; ++i) m_teams->addObject(ZyAtkTeam::create());
    return true;
}

void ZyPlayerData::set(int& field, int value) {
    if (field == value) return;
    field = value;
    engine::NotificationCenter::getInstance()->postNotification(kPlayerDataUpdateNotification,
                                                                this);
}

void ZyPlayerData::setNickName(engine::String* name) {
    if (!name) return;
    m_nickName = name;
    engine::NotificationCenter::getInstance()->postNotification(kPlayerDataUpdateNotification,
                                                                this);
}

void ZyPlayerData::addNewPets(engine::Array* cards) {
    if (cards) m_bag->addObjectsFromArray(cards);
}

// A team slot never outlives the pet's place in the bag.
void ZyPlayerData::removePet(engine::Object* card) {
    if (!card) return;
    for (engine::Object* team : *m_teams) {
        auto* atk = static_cast<ZyAtkTeam*>(team);
        for (int slot = 0; slot < ZyAtkTeam::kSlots; ++slot)
            if (atk->getPetDataAtIndex(slot) == card) atk->setPetDataAtIndex(slot, nullptr);
    }
    m_bag->removeObject(card);
}

ZyAtkTeam* ZyPlayerData::getAtkTeam(int index) const {
    return index >= 0 && index < static_cast<int>(m_teams->count())
               ? static_cast<ZyAtkTeam*>(m_teams->objectAtIndex(static_cast<unsigned>(index)))
               : nullptr;
}

void ZyPlayerData::setCurrentTeamIndex(int index) {
    if (index >= 0 && index < kTeams) m_currentTeam = index;
}

ZyPetData* ZyPlayerData::getTeamPet(int slot) const {
    return getCurrentTeam()->getPetDataAtIndex(slot);
}

void ZyPlayerData::setTeamPetAtIndex(ZyPetData* pet, int slot) {
    getCurrentTeam()->setPetDataAtIndex(slot, pet);
}

int ZyPlayerData::getTeamHP() const {
    int sum = 0;
    for (int slot = 0; slot < kTeamSlots; ++slot)
        if (ZyPetData* pet = getTeamPet(slot)) sum += pet->getTotalHP();
    return sum;
}

int ZyPlayerData::getTeamRecover() const {
    int sum = 0;
    for (int slot = 0; slot < kTeamSlots; ++slot)
        if (ZyPetData* pet = getTeamPet(slot)) sum += pet->getTotalRecovery();
    return sum;
}
