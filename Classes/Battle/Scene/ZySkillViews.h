// The pictures of the team's skills on the battle screen: the status icon of a lasting effect
// with its pulsing arrows, the column of icons, the time-stop dial, the auto battle's draws, and
// the marks a view keeps of the effects it shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"

class ZyDungeonData;
class ZySkillEffect;

// A view's own map from the lasting effects it shows to their icon and turns label (the effects
// know nothing of their pictures). While it lives it writes the turns of an effect it holds into
// the label, when the label is a ZyLabel, each time the effect's turns change.
class ZySkillMarks : public engine::Object {
public:
    struct Mark {
        engine::RefPtr<engine::Node> icon;
        engine::RefPtr<engine::Node> label;
    };

    static ZySkillMarks* create();
    ~ZySkillMarks() override;

    // Replaces the effect's mark.
    void set(ZySkillEffect* effect, engine::Node* icon, engine::Node* label);
    // The effect's mark; empty for an effect without one.
    Mark find(const ZySkillEffect* effect) const;
    engine::Node* iconOf(const ZySkillEffect* effect) const { return find(effect).icon; }
    engine::Node* labelOf(const ZySkillEffect* effect) const { return find(effect).label; }
    void forget(const ZySkillEffect* effect);
    unsigned count() const { return static_cast<unsigned>(m_marks.size()); }

private:
    ZySkillMarks();
    void effectTimeChanged(engine::Object* effect);

    std::vector<std::pair<engine::RefPtr<ZySkillEffect>, Mark>> m_marks;
};

class ZySkillViews {
public:
    static constexpr int kTimeStopTag = 15;
    static constexpr int kIconX = 590;
    static constexpr int kLabelX = 610;
    // The turns left of a lasting effect, in the yellow of the enemies' effect turns.
    static constexpr engine::Color3 kTurnsLabelColour{255, 255, 0};
    static constexpr int kDescriptionWidth = 520;
    static constexpr float kDescriptionLineHeight = 36;
    static constexpr float kDescriptionLineGap = 34.5f;

    // The icon node of a lasting effect by its type; an empty node for the other types.
    static engine::Node* createIconNode(ZySkillEffect* effect);
    // Whether the type shows an icon and a turn label.
    static bool hasIcon(int type);
    // The resting points and the pulse of an arrow: the first of two or a single one.
    static engine::Node* createPulsingArrow(bool twoPictures, bool first);
    // Stacks the icons and labels of the effects that have both in `marks`, from the top slot
    // down; gives the number placed.
    static int layoutIcons(engine::Array* effects, const ZySkillMarks* marks);
    // The dial of a time stop of `seconds`, which removes itself 0.3 s after its hands stop.
    static engine::Node* createTimeStopDial(float seconds, float designHeight);
    // A skill's description cut into lines for its confirmation: a block of the description width
    // and one line height per line, each line's top-left corner at (-width / 2, height / 2 - gap
    // x index) from the block's middle. None for an empty text.
    static engine::Node* createDescriptionBlock(const std::string& text);
    // An auto turn's chains: the combo count drawn first, then one stone type per chain with the
    // dungeon's rates.
    static std::vector<int> drawAutoChains(const ZyDungeonData* dungeon);
};
