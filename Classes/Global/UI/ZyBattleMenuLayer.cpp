// The modal dialog stand-in: an alert with one button.
#include "Global/UI/ZyBattleMenuLayer.h"

#include "engine/base/Object.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

void ZyBattleMenuLayer::showAlert(const std::string& text, float fontSize, engine::Object* target,
                                  engine::ObjectSelector selector) {
    auto* dialog = new ZyBattleMenuLayer();
    if (!engine::finishCreate(dialog, dialog->init())) return;
    dialog->m_text = text;
    dialog->m_fontSize = fontSize;
    dialog->m_target = target;
    dialog->m_selector = selector;
    dialog->setSwallowEvent(true);
    dialog->setTouchPriority(-50);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(dialog, 1000);
}

void ZyBattleMenuLayer::pressButton() {
    engine::RefPtr<ZyBattleMenuLayer> hold(this);
    removeFromParent();
    if (m_target && m_selector) (m_target->*m_selector)(this);
}
