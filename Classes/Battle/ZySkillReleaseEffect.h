// The overlay that plays when a skill is cast: the caster's portrait, the skill's name and an
// animation; then it fades, calls its caller back and removes itself.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"
#include "engine/scene/Colorable.h"

class ZySkillReleaseEffect : public ZyLayer, public engine::Colorable {
public:
    static const int kNameTag = 11;
    static const int kPortraitTag = 12;
    static const int kAnimationTag = 13;
    static const int kDarkTag = 14;
    // The equipment look ends this long after its start when its animation cannot be made.
    static constexpr float kFallbackSeconds = 1.0f;

    // Null when the layer cannot be made. `equipment` picks the equipment card's look.
    static ZySkillReleaseEffect* create(int looks, const std::string& name, int effectType,
                                        bool equipment, int element);
    // The named animation's scale for a window `height` points high.
    static float namedAnimationScale(float height) { return height == 960.0f ? 1.75f : 2.0f; }

    // Not retained: the caller keeps the target and the parameter alive.
    void setCallback(engine::Object* target, engine::ObjectSelector selector,
                     engine::Object* parameter) {
        m_target = target;
        m_selector = selector;
        m_parameter = parameter;
    }
    bool isEquipmentLook() const { return m_equipment; }

    // Opacity goes to the tagged children; the colour stays white.
    void setColor(const engine::Color3&) override {}
    const engine::Color3& getColor() const override { return m_white; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    void touchCancelled(engine::Touch*) override {}
    void onExit() override;

private:
    ZySkillReleaseEffect() = default;
    bool initWith(int looks, const std::string& name, int effectType, bool equipment, int element);
    void buildOwnLook(int looks, const std::string& name, int effectType);
    void buildEquipmentLook(int looks, const std::string& name, int effectType, int element);
    void finish();
    void callBack();

    engine::Object* m_target = nullptr;
    engine::ObjectSelector m_selector = nullptr;
    engine::Object* m_parameter = nullptr;
    bool m_equipment = false;
    bool m_finished = false;
    engine::Color3 m_white{255, 255, 255};
};
