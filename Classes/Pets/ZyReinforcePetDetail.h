// The reinforcement screen: a target card fed up to five material cards, with the preview of the
// experience they give, the coins they cost, the level and stats the target reaches; the request,
// the effect, the reinforced card put in the old one's place, and the experience bar filled level
// by level.
#pragma once

#include <cstdint>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Array.h"

namespace engine {
class ProgressTimer;
}
class ZyButton;
class ZyCardData;
class ZyLabel;
class ZyPetList;
class ZyReinforcePetOblation;
class ZyReinforceSuccessData;
class ZySprite;
class ZyStarRarity;

class ZyReinforcePetDetail : public ZyLayer {
public:
    enum Tag : int {
        kTagName = 10,
        kTagHead = 16,
        kTagSkillLevel = 17,
        kTagLevel = 18,
        kTagHP = 19,
        kTagAttack = 20,
        kTagRecovery = 21,
        kTagLevelUpNeed = 22,
        kTagBarPlace = 23,
        kTagBarFrame = 24,
        kTagGainedExp = 25,
        kTagCoinCost = 26,
        kTagFirstSlot = 27,  // slot i at 27 + 2 i, its experience at 28 + 2 i
        kTagAutoSelect = 37,
        kTagStart = 38,
        kTagHidden = 39,
        kTagExpBlock = 97,
        kTagCoinWarning = 100,
    };
    enum Gain : int { kGainHP = 0, kGainAttack, kGainRecovery, kGainLevel, kGains };
    static constexpr int kSlots = 5;
    static constexpr int kTitle = 174;
    static constexpr int kNotice = 821;
    static constexpr int kSkipCaption = 414;

    static ZyReinforcePetDetail* create();
    // Builds the whole screen before any target is known.
    bool init() override;
    ~ZyReinforcePetDetail() override;

    // Holds the card, makes it the player's reinforcement target and shows it; none does nothing.
    void setCurrentPetData(ZyCardData* card);
    // The list whose grid is reloaded after a reinforcement; held.
    void setReinforcePetList(ZyPetList* list);

    // The rules of the preview, the checks and the picker's bar.
    // "pet_stronger_exper_all" x level, x1.5 truncated for the target's own element.
    static int getOblationExp(const ZyCardData* material, const ZyCardData* target);
    // Level x 100 x materials, and the plus term when the materials carry plus points.
    static int getReinforceCost(const ZyCardData* target, engine::Array* materials);
    // Success type 2 a big success, 1 a super success, any other a success.
    static int rarityOfSuccessType(int successType);

    // The preview of at most five materials (the first five of more).
    void setOblationData(engine::Array* materials);
    void showTips();

    // Touches and answers.
    void petHeadCallback(engine::Object* sender);
    void addOblationCallback(engine::Object* sender);
    void addAutoOblationCallback(engine::Object* sender);
    void startReinforceCallback(engine::Object* sender);
    void oblationListTrueButtonCallback(engine::Object* sender);
    void reselectCallback(engine::Object* sender);
    void confirmRarityCallback(engine::Object* sender);
    void sellConfirmCallback(engine::Object* sender);
    void reinforceSuccessCallback(engine::Object* answer);
    void updataCurrentPetDataCallback(engine::Object* answer);
    void ignoreExpBarMenuCallBack(engine::Object* sender);
    void showIncrease(engine::Object* level);
    void expBarToZero(engine::Object* level);
    void expBarAnimationDoneSetUpCurrentPetData(engine::Object* card);
    void showSkillLevelUp();

    ZyCardData* getCurrentPetData() const { return m_target; }
    engine::Array* getOblations() const { return m_materials; }
    ZyReinforcePetOblation* getOblationList() const { return m_picker; }
    ZyPetList* getReinforcePetList() const { return m_list; }
    bool isResultAnimationRunning() const { return m_animating; }
    ZyReinforceSuccessData* getLastAnswer() const { return m_answer; }
    engine::Node* getLayoutRoot() const { return m_root; }
    engine::Node* getLayoutNode(int tag) const;
    ZyLabel* getLayoutLabel(int tag) const;
    ZyButton* getSlotButton(int slot) const;
    ZyLabel* getSlotExpLabel(int slot) const;
    ZyLabel* getGainLabel(int gain) const;
    ZyButton* getHeadButton() const { return m_head; }
    ZyButton* getAutoSelectButton() const { return m_autoSelect; }
    ZyButton* getStartButton() const { return m_start; }
    engine::ProgressTimer* getExpBar() const { return m_expBar; }
    ZyStarRarity* getStars() const { return m_stars; }
    // The skill rise shown last, or null.
    ZyLabel* getSkillRiseLabel() const { return m_skillRise; }

    void onEnter() override;
    void popOperationInRootLayerNotify() override;

protected:
    ZyReinforcePetDetail() = default;

private:
    void bindLayout();
    void makeGainLabels();
    void showTutorialOnBuild();
    void resetSlots();
    void stopPreview();
    void showLevel(ZyLabel* label, int level, int maxLevel);
    void showStats(const ZyCardData* card);
    void showExperience(const ZyCardData* card);
    // The bar's share of the card's experience within its level; `unset` when the need is 0.
    float barShare(const ZyCardData* card, float unset) const;
    bool hasRareOblation() const;
    bool isOverPlusCap() const;
    void sendReinforce();
    void followEquipment(ZyCardData* old, ZyCardData* reinforced);
    void startExpBarAnimation(ZyCardData* old, ZyCardData* reinforced);
    void finishResult(ZyCardData* reinforced);
    void setSkipButton(bool shown);
    void hideNetWait();

    engine::RefPtr<ZyReinforceSuccessData> m_answer;
    ZyButton* m_head = nullptr;
    ZyStarRarity* m_stars = nullptr;
    int m_maxSkillLevel = 0;
    engine::ProgressTimer* m_expBar = nullptr;
    ZyLabel* m_gains[kGains] = {};
    ZyButton* m_slots[kSlots] = {};
    ZyLabel* m_slotExp[kSlots] = {};
    ZyButton* m_autoSelect = nullptr;
    ZyButton* m_start = nullptr;
    engine::RefPtr<ZyCardData> m_target;
    engine::RefPtr<engine::Array> m_materials;
    engine::RefPtr<ZyReinforcePetOblation> m_picker;
    engine::RefPtr<ZyPetList> m_list;
    bool m_animating = false;
    engine::Node* m_root = nullptr;
    ZyLabel* m_skillRise = nullptr;
};
