// The battle's top bar: the coins and pets collected so far and the battle menu's button.
#pragma once

#include "engine/base/Selector.h"
#include "engine/scene/Layer.h"

class ZyButton;
class ZyLabel;

class ZyBattleMenuBar : public engine::Layer {
public:
    static constexpr int kCoinsTag = 10;
    static constexpr int kPetsTag = 11;
    static constexpr int kHiddenTag = 12;
    static constexpr int kMenuButtonTag = 13;
    static const char* const kLayoutFile;

    static ZyBattleMenuBar* create();
    bool init() override;
    ~ZyBattleMenuBar() override;

    // Nothing when the layout could not be read.
    void setMenuButtonCallBack(engine::Object* target, engine::ObjectSelector selector,
                               engine::Object* parameter);
    // Both counts from the data manager's battle reward, 0 without one.
    void updateMenuContent();
    void monsterDied(engine::Object* unit);

    ZyLabel* getCoinsLabel() const { return m_coins; }
    ZyLabel* getPetsLabel() const { return m_pets; }
    ZyButton* getMenuButton() const { return m_menuButton; }

protected:
    ZyBattleMenuBar() = default;

private:
    ZyLabel* m_coins = nullptr;
    ZyLabel* m_pets = nullptr;
    ZyLabel* m_hidden = nullptr;
    ZyButton* m_menuButton = nullptr;
    engine::Node* m_layout = nullptr;  // a child
};
