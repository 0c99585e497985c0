// The home screen (stand-in: the one cached instance, its game menu and its tutorial selectors).
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLayer.h"

class ZyGameMenu;

// FIXME: replaced by the home screen with its timers, badges and the tutorial pet choice.
class ZyHomeMap : public ZyLayer, public ZyTutorialClickFilter, public ZyFanOutScreen {
public:
    // The one home screen: the layer kept under "ZyMainPageScene", made and stored on first use.
    static ZyHomeMap* create();

    // The tutorial pet choice; while the tutorial runs these are the only home-screen selectors
    // a button lets through.
    void selectTutorialPet(engine::Object* /*sender*/) {}
    void confirmTutorialPet(engine::Object* /*sender*/) {}
    void cancelTutorialPet(engine::Object* /*sender*/) {}
    bool isTutorialClickAllowed(engine::ObjectSelector selector) const override;

    // None until the screen built it.
    ZyGameMenu* getGameMenu() const { return m_gameMenu; }
    ZyGameMenu* fanOutGameMenu() const override { return m_gameMenu; }
    void setGameMenu(ZyGameMenu* menu);

protected:
    ZyHomeMap() = default;

private:
    ZyGameMenu* m_gameMenu = nullptr;
};
