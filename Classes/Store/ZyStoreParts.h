// What the store screens and pop-ups share: their pictures, colours, fonts and the rule that
// places a row's contents from its middle.
#pragma once

#include <string>

#include "Global/Data/CGameData.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZySprite.h"
#include "engine/base/Color.h"
#include "engine/scene/Director.h"

namespace zystore {

const char* const kFont = "JLinXin.ttf";
const char* const kNumberFont = "Magneto.ttf";
const char* const kBoardImage = "choseborder1.png";
const char* const kStoneIcon = "zystorestone2.png";
const char* const kWideButton = "zysortbutton_normal-179x46.png";
const char* const kWideButtonPressed = "zysortbutton_selected-179x46.png";
const engine::Color3 kTitleColour(255, 214, 135);
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kPriceColour(255, 240, 67);

inline std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// A sheet's frame of that name, else the picture file; none when neither is there.
inline ZySprite* picture(const std::string& name) {
    if (ZySprite* sprite = ZySprite::createWithSpriteFrameName(name)) return sprite;
    return ZySprite::create(name);
}

// A button of the two pictures; none when its normal picture is missing.
inline ZyButton* button(const std::string& normal, const std::string& pressed,
                        engine::Object* target, engine::ObjectSelector selector) {
    ZySprite* up = picture(normal);
    if (!up) return nullptr;
    return ZyButton::create(up, picture(pressed), target, selector);
}

// The modal dialog lays its rows out by their lower-left corners, so what a row holds is placed
// from the row's middle.
inline engine::Point fromMiddle(const engine::Size& row, float x, float y) {
    return engine::Point(row.width / 2 + x, row.height / 2 + y);
}

// The real UI size, or the window while none is recorded.
inline engine::Size uiSize() {
    const engine::Size& real = ZyLayout::sharedInstance()->getRealUISize();
    if (real.width > 0 && real.height > 0) return real;
    return engine::Director::getInstance()->getWinSize();
}

}  // namespace zystore
