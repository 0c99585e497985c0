// The pop-up with a team unit's name, element, skill and equipment skills and their cool-downs.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class ZyLabel;

class ZyAtkPetInfo : public engine::Node {
public:
    static const int kPanelTag = 123;
    static constexpr float kWidth = 300.0f;

    static ZyAtkPetInfo* create();

    // Resizes the panel; the rows that do not fit its height are hidden.
    void setPetInfoSize(const engine::Size& size);
    void setName(const std::string& name);
    void setProperty(int property);
    void setSkillName(const std::string& name);
    void setSkillCoolDown(int turns);
    void setEquip1_Skill(const std::string& name);
    void setEquip1_SkillCoolDown(int turns);
    void setEquip2_Skill(const std::string& name);
    void setEquip2_SkillCoolDown(int turns);

    // The rows shown: name, element, skill, cool-down, then the equipment rows.
    int visibleRows() const;
    ZyLabel* getRowLabel(int row) const;

private:
    ZyAtkPetInfo() = default;
    bool init() override;
    ZyLabel* addLabel(const std::string& text, float size, bool coloured);

    enum Row {
        kName,
        kElementCaption,
        kElement,
        kSkillCaption,
        kSkill,
        kSkillCoolDown,
        kEquip1,
        kEquip1CoolDown,
        kEquip2,
        kEquip2CoolDown,
        kRowCount
    };
    engine::Node* m_panel = nullptr;
    ZyLabel* m_labels[kRowCount] = {};
};
