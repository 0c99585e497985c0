// What the friend list and the add-friend screen share: display strings, the UI size, the player,
// the layer that shows the wait, and a leader pet's detail over the screen stack.
#pragma once

#include <string>

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyPetInfoDetail.h"
#include "engine/scene/Director.h"

namespace zyfriend {

const char* const kFont = "JLinXin.ttf";
const int kDetailZOrder = 99;

inline std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

template <class T>
engine::ObjectSelector sel(void (T::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}

// The real UI size, or the window while none is recorded.
inline engine::Size uiSize() {
    const engine::Size& real = ZyLayout::sharedInstance()->getRealUISize();
    if (real.width > 0 && real.height > 0) return real;
    return engine::Director::getInstance()->getWinSize();
}

inline ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

// The screen's controller, or the screen itself while it stands alone.
inline ZyLayer* waitLayerOf(ZyLayer* screen) {
    if (ZyNavigationController* controller = screen->getNavigationController()) return controller;
    return screen;
}

// A tap on a leader's head (the card): its detail over the controller, none without one.
inline void showLeaderDetail(ZyNavigationController* controller, engine::Object* card) {
    auto* leader = dynamic_cast<ZyCardData*>(card);
    if (!leader || !controller) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(leader, false))
        controller->addChild(detail, kDetailZOrder);
}

}  // namespace zyfriend
