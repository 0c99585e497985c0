// An enemy's HP bar: its element's bar over a background inside a stretched frame.
#pragma once

#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"

namespace engine {
class ProgressTimer;
class Scale9Sprite;
class Sprite;
}  // namespace engine

class ZyEnemyBloodBar : public engine::Node, public engine::Colorable {
public:
    static constexpr float kMoveTime = 0.8f;

    // The bar of an enemy of `maxHP`; `showContent` builds its look.
    static ZyEnemyBloodBar* create(int maxHP);

    void setProperty(int element) { m_element = element; }
    int getProperty() const { return m_element; }
    // Background, bar and frame, `width` wide. Missing pictures leave empty parts.
    void showContent(float width);
    // The bar runs from the old share of the maximum to the new one; a maximum of 0 shows none.
    void setHP(int hp);
    int getHP() const { return m_hp; }
    int getMaxHP() const { return m_maxHP; }
    engine::ProgressTimer* getBar() const { return m_bar; }
    engine::Sprite* getBackground() const { return m_background; }
    engine::Scale9Sprite* getFrame() const { return m_frame; }
    // The share of the maximum `hp` is, 0..100.
    float percentOf(int hp) const;

    void setColor(const engine::Color3& color) override { m_color = color; }
    const engine::Color3& getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

private:
    ZyEnemyBloodBar() = default;
    bool initWithMaxHP(int maxHP);

    engine::ProgressTimer* m_bar = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
    int m_element = -1;
    int m_maxHP = 0;
    int m_hp = 0;
    uint8_t m_opacity = 255;
    engine::Color3 m_color{255, 255, 255};
};
