// The pet list screen (stand-in).
#include "Pets/ZyPetList.h"

#include "Global/Manager/ZyLayout.h"
#include "engine/scene/Director.h"

ZyPetList* ZyPetList::create() {
    auto* list = new ZyPetList();
    bool ok = list->init();
    if (ok) {
        const float height = engine::Director::getInstance()->getWinSize().height - 520;
        list->m_grid = ZyAllPetList::create(kPetListPets, height);
        ok = list->m_grid != nullptr;
        if (ok) {
            list->m_grid->setPosition(ZyGetScreenPoint(35, 240, kZyAlignmentBottomLeft));
            list->addChild(list->m_grid);
        }
    }
    return engine::finishCreate(list, ok);
}
