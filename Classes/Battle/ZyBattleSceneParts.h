// What the battle screen's files share: its font and music, and the small helpers of its dialogs.
#pragma once

#include <string>

#include "Global/Data/CGameData.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZySprite.h"
#include "engine/scene/Director.h"

namespace zybattle {

inline const char* const kFont = "JLinXin.ttf";
inline const char* const kBattleMusic = "battle.mp3";

// A frame of the loaded sheets, else a file of that name.
inline ZySprite* frameOrFile(const std::string& name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    return ZySprite::create(name);
}

inline std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

inline engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

inline bool tutorialRunning() { return ZyTutorialManager::sharedInstance()->isTutorialRunning(); }

}  // namespace zybattle
