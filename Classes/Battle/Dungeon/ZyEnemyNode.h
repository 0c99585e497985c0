// One enemy of the current floor on screen: its unit's observer, its width and its target mark.
#pragma once

#include <string>
#include <vector>

#include "Battle/Model/ZyPetModel.h"
#include "Battle/Scene/ZySkillViews.h"
#include "engine/scene/Colorable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

class ZyEnemyBloodBar;
class ZySkillEffect;
class ZySprite;
namespace engine {
class BitmapLabel;
}

class ZyEnemyNode;

// What the dungeon view hears of its enemy nodes.
class ZyEnemyNodeObserver {
public:
    virtual ~ZyEnemyNodeObserver() = default;
    virtual void ZyEnemyNode_nodeClicked(ZyEnemyNode* node) = 0;
    virtual void ZyEnemyNode_nodeDied(ZyEnemyNode* node) = 0;
};

class ZyEnemyNode : public engine::Node,
                    public engine::Colorable,
                    public engine::TouchDelegate,
                    public ZyPetDataObserver {
public:
    static const char* const kFallbackPicture;
    static const int kTriggerOff = 255;
    static constexpr int kEggTag = 12;
    static constexpr int kCoinBoxTag = 13;
    static constexpr int kMarkZOrder = 10;
    static constexpr float kDropDelay = 1.0f;
    static constexpr float kEggBobInterval = 5.0f;
    // The node of the unit at `index` of the floor. The view makes it the unit's observer once it
    // is sized, as the unit then replays its lasting effects onto it.
    static ZyEnemyNode* create(int index, ZyPetModel* unit);
    ~ZyEnemyNode() override;

    int getIndex() const { return m_index; }
    ZyPetModel* getPetModel() const { return m_unit; }
    int getMonsterWidth() const { return m_width; }
    void setObserver(ZyEnemyNodeObserver* observer) { m_observer = observer; }
    void setTriggerShare(int share) { m_triggerShare = share; }
    int getTriggerShare() const { return m_triggerShare; }
    bool isSelected() const { return m_selected; }
    // The aim mark shows and turns while the enemy is the locked target.
    void setSelected(bool selected);
    // The tap that locks or unlocks this enemy as the team's target.
    void click();
    // Registered, swallowing, 1 above the nearest swallowing layer while on screen; a touch is
    // taken on the shown picture and a release on it is the tap.
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    // The picture, HP, turn counter and aim mark; without any picture the node keeps its
    // card's width and every later call still has its parts.
    void showEnemy();
    ZySprite* getPicture() const { return m_picture; }
    const engine::Point& getRestingPoint() const { return m_rest; }
    ZyEnemyBloodBar* getBloodBar() const { return m_bloodBar; }
    ZySprite* getActionIcon() const { return m_actionIcon; }
    engine::BitmapLabel* getActionLabel() const { return m_actionLabel; }
    ZySprite* getAimMark() const { return m_aim; }
    // The icons and turns labels of the unit's lasting effects shown here.
    ZySkillMarks* getSkillMarks() const { return m_marks; }
    ZySprite* getEgg() const { return m_egg; }
    int getShownHP() const { return m_hp; }
    int getTotalHP() const { return m_totalHP; }
    const std::string& getActionText() const { return m_actionText; }
    bool isActionBlinking() const { return m_actionBlinking; }
    void updateActionLabel();
    // The mid-battle story starts when the HP share falls to the trigger share; once.
    void triggerTrigger();
    int getStoryTriggers() const { return m_storyTriggers; }

    void attackedNotify(int slot, int property, int damage, int taken) override;
    // The marks of the lasting effects on the enemy, and the name bubble of its behaviours.
    void attackedNotify(ZySkillEffect* effect, const char* name) override;
    void removeEffectNotify(ZySkillEffect* effect) override;
    // The jump of an enemy striking the team.
    void startAttackNotify() override;
    void collectEggNotify() override;
    void actionWaitChangeNotify(int wait, float delay) override;
    void petDiedNotify() override;
    void petDropEggNotify(int startLevel, int plusSum) override;
    void petDropCoinBoxNotify() override;
    bool isDead() const { return m_dead; }

    // A dead enemy's picture never comes back: fades upward are refused while its HP is below 1.
    void setColor(const engine::Color3& color) override;
    const engine::Color3& getColor() const override { return m_color; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return m_opacity; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

private:
    ZyEnemyNode() = default;
    bool initWithPetModel(int index, ZyPetModel* unit);
    void buildParts(const engine::Size& picture);
    void showBubble(const char* name);
    void coinBoxShake(engine::Node* box);
    void eggBob(float dt);
    void eggLanded();
    void flyEgg();

    int m_index = -1;
    engine::RefPtr<ZyPetModel> m_unit;
    ZyEnemyNodeObserver* m_observer = nullptr;
    int m_width = 0;
    int m_triggerShare = kTriggerOff;
    bool m_selected = false;
    bool m_dead = false;
    ZySprite* m_picture = nullptr;
    ZySprite* m_actionIcon = nullptr;
    ZyEnemyBloodBar* m_bloodBar = nullptr;
    ZySprite* m_aim = nullptr;
    engine::Point m_rest;
    int m_element = -2;
    int m_hp = 0;
    int m_totalHP = 0;
    int m_wait = 0;
    std::string m_actionText;
    engine::BitmapLabel* m_actionLabel = nullptr;
    bool m_actionBlinking = false;
    int m_storyTriggers = 0;
    ZySprite* m_egg = nullptr;
    ZySprite* m_eggBadge = nullptr;
    bool m_eggLanded = false;
    bool m_eggCollectPending = false;
    // The effects given a mark here; the marks go with this node.
    engine::RefPtr<ZySkillMarks> m_marks = ZySkillMarks::create();
    uint8_t m_opacity = 255;
    engine::Color3 m_color{255, 255, 255};

    void tellDied();
    bool onPicture(engine::Touch* touch) const;
    void startDeath();
};
