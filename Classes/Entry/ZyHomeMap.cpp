// The home screen (stand-in).
#include "Entry/ZyHomeMap.h"

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyGameMenu.h"

ZyHomeMap* ZyHomeMap::create() {
    SceneManager* scenes = SceneManager::sharedInstance();
    if (auto* home = dynamic_cast<ZyHomeMap*>(scenes->layerForKey(kZyMainPageSceneKey)))
        return home;
    auto* home = new ZyHomeMap();
    home = engine::finishCreate(home, home->init());
    if (home) scenes->setLayer(home, kZyMainPageSceneKey);
    return home;
}

bool ZyHomeMap::isTutorialClickAllowed(engine::ObjectSelector selector) const {
    return selector == engine::selector<engine::ObjectSelector>(&ZyHomeMap::selectTutorialPet) ||
           selector == engine::selector<engine::ObjectSelector>(&ZyHomeMap::confirmTutorialPet) ||
           selector == engine::selector<engine::ObjectSelector>(&ZyHomeMap::cancelTutorialPet);
}

void ZyHomeMap::setGameMenu(ZyGameMenu* menu) {
    if (m_gameMenu) removeChild(m_gameMenu, true);
    m_gameMenu = menu;
    if (menu) addChild(menu, 10);
}
