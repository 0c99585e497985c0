// One page of the team screen, laid out on a pre-read team tree: the five slots, the cost against
// the limit, HP, recovery and the five element attacks, the leader's leader skill and those of the
// leader's equipment; a slot's tap opens the chooser of a pet for it, its long press the pet's
// detail. And the chooser, the pet grid pushed for one slot.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "engine/base/Values.h"
#include "engine/scene/Node.h"

class ZyAllPetList;
class ZyCardData;
class ZyLabel;
class ZyPetData;
class ZyPetTeamHeaderCell;

// The grid of pets for one slot; it takes no place on the swallowing stack (the grid takes its
// own touches). On entering it binds the bottom bar's function button to its sort pop-up.
class ZyChosePetLayer : public ZyLayer {
public:
    static ZyChosePetLayer* create();
    bool init() override;

    // Held; none before the page gives it one.
    void setPetList(ZyAllPetList* grid);
    ZyAllPetList* getPetList() const { return m_grid; }
    void sortDataPopLayer(engine::Object* sender);

    void onEnter() override;
    // The bar's function button lets go of the chooser.
    void onExit() override;

protected:
    ZyChosePetLayer() = default;

private:
    ZyAllPetList* m_grid = nullptr;
    engine::RefPtr<ZyBottomBorder> m_navBar;
};

class ZyTeamNode : public engine::Node {
public:
    static constexpr int kSlots = 5;
    static constexpr int kFirstSlotTag = 10;
    static constexpr int kFirstValueTag = 15;
    static constexpr int kValues = 8;
    static constexpr int kFirstSkillTag = 410;
    static constexpr int kSkillLabels = 6;
    static constexpr int kReferenceTag = 50;
    static constexpr int kPopupTag = 888;
    static constexpr int kPopupZOrder = 17;
    static constexpr int kDetailZOrder = 99;
    static constexpr int kGuideTag = 100;
    static constexpr int kGuideZOrder = 18;
    static constexpr float kFadeSeconds = 0.1f;
    // The value labels, in the tags' order.
    enum Value : int {
        kValueCost = 0,
        kValueHP,
        kValueRecovery,
        kValueWater,
        kValueFire,
        kValueWood,
        kValueLight,
        kValueDark,
    };
    // The skill labels, in the tags' order.
    enum Skill : int {
        kSkillLeaderName = 0,
        kSkillLeaderText,
        kSkillFirstEquipName,
        kSkillFirstEquipText,
        kSkillSecondEquipName,
        kSkillSecondEquipText,
    };

    // The page of team `team` (0..5) on the next of the six team trees.
    static ZyTeamNode* create(int team);
    // Takes its tree out of the page, unless a later page has taken the tree meanwhile.
    ~ZyTeamNode() override;

    // Redraws the page from the player's record.
    void updateUI();
    // A tap in the skill area: leader skill and first equipment leader skill by turns (mode 1),
    // or back to the leader skill (mode 0).
    void clickChange();
    // Shows the leader skill again: the view another page's tap leaves a page in.
    void showLeaderSkill();
    void setSkillViewMode(int mode) { m_skillViewMode = mode; }
    int getSkillViewMode() const { return m_skillViewMode; }
    bool isShowingLeaderSkill() const { return m_showingLeader; }
    bool isShowingFirstEquipSkill() const { return m_showingFirstEquip; }

    // The slots' clicks: the chooser of a pet for that slot.
    void slot0Callback(engine::Object* sender);
    void slot1Callback(engine::Object* sender);
    void slot2Callback(engine::Object* sender);
    void slot3Callback(engine::Object* sender);
    void slot4Callback(engine::Object* sender);
    void pushPetsList(int slot);
    // The chooser's pick: the pop-up for a pet, or the slot emptied for the empty cell.
    void headerSelectedCallback(engine::Object* grid);
    // The pop-up's buttons: the pet into the slot, its detail, closing.
    void selectButtonCallback(engine::Object* pet);
    void detailInfoButtonCallback(engine::Object* card);
    void closeButtonCallback(engine::Object* sender);
    // A slot's long press.
    void showDetail(engine::Object* card);

    int getTeamIndex() const { return m_team; }
    int getChosenSlot() const { return m_chosenSlot; }
    engine::Node* getTree() const { return m_tree; }
    ZyPetTeamHeaderCell* getHeaderCell(int slot) const;
    ZyLabel* getValueLabel(int value) const;
    ZyLabel* getSkillLabel(int skill) const;
    // The chooser pushed for the slot, while it is on the controller.
    ZyChosePetLayer* getChooser() const { return m_chooser; }

protected:
    ZyTeamNode() = default;
    bool initWithTeam(int team);

private:
    void makeMissingSkillLabels();
    void showSkill(int nameLabel, const engine::Object* skill);
    void popChooser();
    void removePopup();
    ZyNavigationController* navigation() const;
    ZyPetData* slotPet(int slot) const;

    int m_team = 0;
    int m_chosenSlot = 0;
    ZyPetTeamHeaderCell* m_cells[kSlots] = {};
    ZyLabel* m_values[kValues] = {};
    ZyLabel* m_skills[kSkillLabels] = {};
    int m_skillViewMode = 0;
    bool m_showingLeader = true;
    bool m_showingFirstEquip = true;
    engine::RefPtr<engine::Node> m_tree;
    engine::RefPtr<ZyChosePetLayer> m_chooser;
};
