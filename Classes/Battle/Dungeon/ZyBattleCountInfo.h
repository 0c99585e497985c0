// The floor counter of the dungeon band: "floor/floors" sliding across, the boss banner instead
// on the last floor.
#pragma once

#include "Global/UI/ZyNode.h"
#include "engine/scene/Colorable.h"

class ZyLabel;
class ZySprite;

class ZyBattleCountInfo : public ZyNode, public engine::Colorable {
public:
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kStayTime = 0.8f;
    static constexpr float kBackTime = 0.01f;

    // The counter of a dungeon of `floors` floors.
    static ZyBattleCountInfo* create(int floors);

    // `floor` counts from 1; the floor count itself is the boss floor.
    void setCurrentBattle(int floor);
    int getCurrentBattle() const { return m_floor; }
    int getBattleCount() const { return m_count; }
    bool isBossShown() const { return m_boss != nullptr; }
    ZyLabel* getLabel() const { return m_label; }
    // Slides in, stays, slides out and comes back to its start; the fight has then begun.
    void showBattleInfo();
    void beginfight() { m_begun = true; }
    bool getIsbeginFight() const { return m_begun; }

    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

private:
    ZyBattleCountInfo() = default;
    bool initWithCount(int floors);

    bool m_begun = false;
    int m_count = -1;
    int m_floor = 0;
    ZySprite* m_board = nullptr;
    ZySprite* m_boss = nullptr;
    ZyLabel* m_label = nullptr;
    uint8_t m_opacity = 255;
    engine::Color3 m_color{255, 255, 255};
};
