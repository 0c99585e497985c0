// The full-screen detail of one card, pet or equipment card: number, name, stars, types, head and
// body, cost, level and experience, stats cycling every 1.4 s, skills, short tags; a pet's
// equipment slots, which the pet list's detail lets the player change through an equipment
// chooser, sent with "pet.equip" when the layer leaves; an equipment card's exclusive pets.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Color.h"
#include "engine/base/Selector.h"
#include "engine/base/Values.h"

namespace engine {
class Node;
class ProgressTimer;
}  // namespace engine
class ZyAllPetList;
class ZyBottomBorder;
class ZyButton;
class ZyCardData;
class ZyLabel;
class ZyPetData;
class ZySkill;
class ZySprite;
class ZyStarRarity;

class ZyPetInfoDetail : public ZyLayer {
public:
    // Layout tags.
    enum Tag : int {
        kTagNumber = 10,
        kTagName = 11,
        kTagTypeName = 12,
        kTagElement = 13,
        kTagHead = 19,
        kTagHP = 20,
        kTagAttack = 21,
        kTagCost = 24,
        kTagLevel = 25,
        kTagMaxLevel = 26,
        kTagRecovery = 29,
        kTagSkillName = 30,
        kTagSkillLevel = 31,
        kTagSkillCoolDown = 32,
        kTagSkillDescription = 33,
        kTagLeaderName = 34,
        kTagLeaderDescription = 37,
        kTagExpNeeded = 50,
        kTagExpFrame = 51,
        kTagExpBack = 52,
        kTagFirstStatCaption = 53,
        kTagLastStatCaption = 56,
        kTagBody = 89,
        kTagShortTagsBase = 100,
        kTagHPAdded = 101,
        kTagAttackAdded = 102,
        kTagRecoveryAdded = 103,
        kTagFirstSkillCaption = 106,
        kTagLastSkillCaption = 108,
    };
    static constexpr int kRootTag = 1008;
    static constexpr int kShadowTag = 1001;
    static constexpr int kGameMenuTag = 5656;
    static constexpr int kFirstExclusiveTag = 100007;
    static constexpr int kGuideTag = 100;
    static constexpr int kGuideZOrder = 180;
    static constexpr int kTouchPriority = -128;
    static constexpr int kDetailZOrder = 99;
    static constexpr float kSkillAreaHeight = 351;
    static constexpr float kStatSeconds = 1.4f;
    static constexpr float kExclusiveSeconds = 1.7f;

    // Stat display modes and skill sets.
    enum StatMode : int { kStatTotals = 0, kStatPlus = 1, kStatEquipment = 2 };

    // Only the pet list opens it editable. None for no card.
    static ZyPetInfoDetail* create(ZyCardData* card, bool editable);
    virtual bool initWithCard(ZyCardData* card, bool editable);
    ~ZyPetInfoDetail() override;

    // Run with the object after a tap has closed the layer.
    void setTouchEventCallback(engine::Object* target, engine::ObjectSelector selector,
                               engine::Object* object);
    // The blinking rarity banner for stars 3..7.
    void showRareRarity(int star);
    // Holds the card and draws it.
    void setCurrentPetData(ZyCardData* card);
    void updatePetInfo();

    // Field setters; each does nothing when its node is missing.
    void setPetIndentifierNum(int n);
    void setPetName(const std::string& name);
    void setPetProperty(int element);
    void setPetStar(int confId, int star);
    void setPetHead(int looks, int mainProperty, int subProperty);
    // Form 0 "%d", 1 "+%d", 2 "+%d%%".
    void setPetStrength(int value, int form, const engine::Color3& color);
    void setPetOffence(int value, int form, const engine::Color3& color);
    void setPetRevert(int value, int form, const engine::Color3& color);
    void setPetStrengthAdded(int value, int form);
    void setPetOffenceAdded(int value, int form);
    void setPetRevertAdded(int value, int form);
    void setPetAbility(int cost);
    // -1 gives "Lv.Max".
    void setPetNowLevel(int level);
    void setPetMaxLeve(int level);
    void setLevelUpNeed(int n);
    void setExpBar(float percent);
    void setSkill1Name(int element, const std::string& text);
    void setSkill2Name(int element, const std::string& text);
    // -1 gives "Max".
    void setSkill1Level(int level);
    void setSkill1CoolDown(int turns);
    void setSkill1Describe(const std::string& text);
    void setSkill2Describe(const std::string& text);
    void setPetType(int first, int second);

    // The 1.4 s stat cycle and the 1.7 s exclusive pages.
    void switchParameters(float dt);
    void switchExclusives(float dt);
    // The skill set a tap near the bottom shows next.
    void clickChange();
    void setShowSkill(ZySkill* active, ZySkill* leader);
    void updateSkillShow();
    // A not-editable detail of the exclusive pet at that index of the list.
    void showPetHandBookDetail(int index);

    // The equipment chooser of a slot, and its callbacks.
    void pushlist(int slot);
    void sortDataPopLayer(engine::Object* sender);
    void equipListExit();
    void equipSelected(engine::Object* chooser);
    void _equipSelected(ZyAllPetList* chooser, bool replace);
    void updateTutorialShow(engine::Object* sender);

    ZyCardData* getCard() const { return m_card; }
    bool isEditable() const { return m_editable; }
    bool isEquipChanged() const { return m_equipChanged; }
    int getStatMode() const { return m_statMode; }
    int getSkillSet() const { return m_skillSet; }
    int getExclusivePage() const { return m_exclusivePage; }
    int getRarityBanner() const { return m_rarity; }
    engine::Node* getLayoutRoot() const { return m_root; }
    // The node of a layout tag, or null.
    engine::Node* getLayoutNode(int tag) const;
    ZyButton* getSlotButton(int slot) const;
    ZyButton* getExclusiveButton(int i) const;
    ZyButton* getShortTagsButton() const { return m_shortTagsButton; }
    ZyButton* getShortTagsBox() const { return m_shortTagsBox; }
    ZyLabel* getShortTagsLabel() const { return m_shortTagsLabel; }
    bool isShortTagsShown() const { return m_shortTagsShown; }
    ZyStarRarity* getStars() const { return m_stars; }
    // The layout's head (tag 19 until it first shows a head, whose state its tag then packs).
    ZySprite* getHeadSprite() const { return m_headSprite; }
    engine::ProgressTimer* getExpBar() const { return m_expBar; }
    ZyAllPetList* getChooser() const { return m_chooser; }

    void setVisible(bool visible) override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    ZyPetInfoDetail() = default;

private:
    ZyLabel* label(int tag) const;
    ZyPetData* pet() const;
    void buildSlots();
    void buildExclusives();
    void buildShortTags();
    void showTutorialGuides();
    void showStatTotals();
    void showSkillSet(int set);
    void showExperience();
    void showBody();
    // A slot's head: its piece, or after a change that emptied it the empty head.
    void fixSlotButton(int slot, bool changed);
    void showSlotButtons(bool visible);
    void showExclusivePage();
    void addHeadBarMenu();
    void slot1Callback(engine::Object* sender);
    void slot2Callback(engine::Object* sender);
    void exclusiveCallback(engine::Object* sender);
    void replaceSubProperty(engine::Object* sender);
    void keepSubProperty(engine::Object* sender);
    void shortTagsCallback(engine::Object* sender);
    void shortTagsBoxCallback(engine::Object* sender);
    void forgetChooser();

    engine::RefPtr<ZyCardData> m_card;
    engine::Object* m_dismissTarget = nullptr;
    engine::ObjectSelector m_dismissSelector = nullptr;
    engine::Object* m_dismissObject = nullptr;
    ZyButton* m_slotButtons[2] = {};
    engine::Node* m_root = nullptr;
    ZySprite* m_background = nullptr;
    ZySprite* m_headSprite = nullptr;
    ZyStarRarity* m_stars = nullptr;
    engine::ProgressTimer* m_expBar = nullptr;
    engine::Point m_expNeededAt;
    std::string m_expNeededFont;
    int m_slot = 0;
    int m_statMode = kStatTotals;
    bool m_equipChanged = false;
    bool m_editable = false;
    int m_skillSet = 0;
    ZyButton* m_shortTagsButton = nullptr;
    ZyButton* m_shortTagsBox = nullptr;
    ZySprite* m_shortTagsSprite = nullptr;
    ZyLabel* m_shortTagsLabel = nullptr;
    bool m_shortTagsShown = false;
    // The chooser while it is open, and the controller bar whose function button it took.
    engine::RefPtr<ZyAllPetList> m_chooser;
    engine::RefPtr<ZyLayer> m_chooserLayer;
    engine::RefPtr<ZyBottomBorder> m_chooserBar;
    engine::Object* m_barTarget = nullptr;
    engine::ObjectSelector m_barSelector = nullptr;
    // This layer's own page of exclusive pets.
    int m_exclusivePage = 0;
    ZyButton* m_exclusiveButtons[2] = {};
    engine::RefPtr<engine::Integer> m_exclusiveIndices[2];
    engine::Node* m_typeNodes = nullptr;
    int m_rarity = 0;
    bool m_observing = false;
};
