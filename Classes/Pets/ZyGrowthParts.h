// What the card-growth screens share: display strings, pictures from a sheet or a file, the red
// blink of a lacking resource, the tutorial's guide masks on the running screen, and the layout
// file's children by tag.
#pragma once

#include <string>

#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"

namespace zygrowth {

const char* const kTextFont = "JLinXin.ttf";
const char* const kNumberFont = "Magneto.ttf";
const char* const kWideButton = "zysortbutton_normal-179x46.png";
const char* const kWideButtonPressed = "zysortbutton_selected-179x46.png";
const char* const kWideButtonDisabled = "zysortbutton_disable-179x46.png";
const char* const kEmptySlot = "teamborder_grey.png";
const int kGuideTag = 100;
const int kGuideZOrder = 18;
const int kDetailZOrder = 99;
const int kMaterialDetailZOrder = 20;
const int kEffectZOrder = 99;
const int kEffectTag = 201;
const int kTipZOrder = 100;
const int kPushZOrder = 5;
// Effects over a window lower than this are moved down by kLowWindowDrop.
const float kTallWindow = 1136;
const float kLowWindowDrop = 75;

inline std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// A sheet's frame of that name, else the picture file; none when neither is there.
inline ZySprite* picture(const std::string& name) {
    if (ZySprite* sprite = ZySprite::createWithSpriteFrameName(name)) return sprite;
    return ZySprite::create(name);
}

inline engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

// Tint to (255, 77, 77) in 0.5 s and back to white in 0.5 s, for ever; the node's other actions
// stop first.
inline void blinkRed(engine::Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::TintTo::create(0.5f, 255, 77, 77), engine::TintTo::create(0.5f, 255, 255, 255)})));
}

// The blink stopped and the node white again.
inline void stopBlink(engine::Node* node) {
    if (!node) return;
    node->stopAllActions();
    if (auto* colored = dynamic_cast<engine::Colorable*>(node))
        colored->setColor(engine::Color3(255, 255, 255));
}

// The red blink while `lacking`, else the node steady and white.
inline void blinkRedWhile(engine::Node* node, bool lacking) {
    if (lacking)
        blinkRed(node);
    else
        stopBlink(node);
}

inline ZyLayer* runningScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }

inline void removeGuide() {
    if (ZyLayer* screen = runningScreen()) screen->removeChildByTag(kGuideTag);
}

// A guide mask of the pet screens: hole w x h at `at`, the arrow above, the pulsing circle, the
// caption; the screen's own control completes the step.
inline void addGuide(float w, float h, const engine::Point& at, int caption) {
    ZyLayer* screen = runningScreen();
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!screen || !mask) return;
    mask->setHoleCompletesStep(false);
    const std::string text = disStr(caption);
    mask->onSetSpriteAndPosition(w, h, at, kZyArrowTop, text.c_str(), kZyMaskFrameCircle);
    screen->removeChildByTag(kGuideTag);
    screen->addChild(mask, kGuideZOrder, kGuideTag);
}

// The button of a layout tag given the wide pictures and a caption.
inline void dressWideButton(ZyButton* button, int caption, bool withDisabled) {
    if (!button) return;
    button->setButtonImage(picture(kWideButton), picture(kWideButtonPressed),
                           withDisabled ? picture(kWideButtonDisabled) : nullptr);
    button->setButtonBMLabelString(disStr(caption), engine::Point());
}

template <class T>
T* child(const engine::Node* root, int tag) {
    return root ? dynamic_cast<T*>(root->getChildByTag(tag)) : nullptr;
}

inline void setText(ZyLabel* label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace zygrowth
