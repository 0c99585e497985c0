// The team confirmation before a battle: the stage's map and name, the player's six teams as
// pages side by side with the leader skills the battle will apply and the six heads (five
// members and the helper's leader); a swipe picks the team, fight saves a changed choice, makes
// the dungeon and opens the battle.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class ZyButton;
class ZyCardData;
class ZyFirstLevel;
class ZyFriendData;
class ZyLabel;
class ZyPetData;
class ZyPetHeaderCellInList;
class ZyScale9Sprite;
class ZySecondLevel;

// The current touch has moved more than a point: its end is no tap on the page.
extern bool bHasTransfer;
// The team shown when the swipe lesson of the tutorial began.
extern int g_tutorialInitTeamIndex;

// One team's page: the upper block shows the team leader's leader skill, the lower the helper's;
// a tap on the page cycles both through the leaders' equipment.
class ZyFightInfoNode : public engine::Layer {
public:
    static constexpr int kHeads = 6;
    static constexpr int kHelperHead = 5;
    static constexpr int kHeadPriorityOffset = 15;
    static constexpr int kDetailZOrder = 99;

    // The helper may be none.
    static ZyFightInfoNode* create(ZyFriendData* helper);

    // Fills the page for team `team`: the leader skills and, when the team has a leader, the
    // heads.
    void updataByIndex(int team);
    // A tap on the page: the next of leader skill, slot 1 equipment, slot 0 equipment.
    void updateSkillState();
    // A head's tap or hold: the card's detail on the navigation controller.
    void petHeadButtonCallBack(engine::Object* card);

    ZyLabel* getUpperTitle() const { return m_upperTitle; }
    ZyLabel* getUpperName() const { return m_upperName; }
    ZyLabel* getUpperDescription() const { return m_upperDescription; }
    ZyLabel* getLowerTitle() const { return m_lowerTitle; }
    ZyLabel* getLowerName() const { return m_lowerName; }
    ZyLabel* getLowerDescription() const { return m_lowerDescription; }
    ZyScale9Sprite* getFrame() const { return m_frame; }
    ZyPetHeaderCellInList* getHead(int n) const;
    ZyFriendData* getHelper() const { return m_helper; }
    int getTapCount(int team) const;

    // The tap counters start again whenever the page enters or leaves.
    void onEnter() override;
    void onExit() override;

protected:
    ZyFightInfoNode() = default;
    bool initWithHelper(ZyFriendData* helper);

private:
    void showSkill(ZyLabel* name, ZyLabel* description, const ZyPetData* pet) const;
    void showEquipment(ZyLabel* title, ZyLabel* name, ZyLabel* description, const ZyPetData* pet,
                       int slot) const;
    void showAdventurer();
    void showHead(int n, ZyPetData* pet);
    ZyPetData* helperPet() const;
    int helpType() const;

    ZyLabel* m_upperTitle = nullptr;
    ZyLabel* m_lowerTitle = nullptr;
    ZyLabel* m_upperName = nullptr;
    ZyLabel* m_upperDescription = nullptr;
    ZyLabel* m_lowerName = nullptr;
    ZyLabel* m_lowerDescription = nullptr;
    ZyScale9Sprite* m_frame = nullptr;
    // Held: the helper list may be refilled while the page shows its helper.
    engine::RefPtr<ZyFriendData> m_helper;
    ZyPetHeaderCellInList* m_heads[kHeads] = {};
    int m_taps[kHeads] = {};
};

class ZyFightInfo : public ZyLayer {
public:
    static constexpr int kTeams = 6;
    static constexpr int kPageZOrder = 3;
    static constexpr int kTouchPriority = -10;
    static constexpr int kFightButtonPriorityOffset = 100;
    // A drag this long turns the page.
    static constexpr float kTurnDistance = 45;
    static constexpr float kSnapSeconds = 0.1f;
    static constexpr float kTurnSeconds = 0.2f;
    static constexpr int kGuideMaskTag = 302;
    static constexpr int kGuideMaskZOrder = 180;
    static constexpr int kArrowZOrder = 11;
    static constexpr int kLeftArrowTag = 100;
    static constexpr int kRightArrowTag = 101;

    // The stage and the helper may be none (the tutorial's, and going alone).
    static ZyFightInfo* create(ZySecondLevel* stage, ZyFriendData* helper, ZyFirstLevel* map);

    ZyFightInfoNode* getTeamNodeAtIndex(int n) const;
    int getShownIndex() const { return m_shownIndex; }
    int getEntryIndex() const { return m_entryIndex; }
    ZySecondLevel* getStage() const { return m_stage; }
    ZyFriendData* getHelper() const { return m_helper; }
    ZyButton* getFightButton() const { return m_fightButton; }
    ZyLabel* getMapNameLabel() const { return m_mapName; }
    ZyLabel* getStageNameLabel() const { return m_stageName; }

    // The pages glide to the page the drag leads to, which becomes the player's current team.
    void glideLogic();
    // The fight: the tutorial's dungeon while it runs; otherwise the team cost is checked, a
    // changed team is saved and its answer waited for, then the dungeon is asked for.
    void fightButtonCallBack(engine::Object* sender);
    // The dungeon and its rewards are ready (an integer, 0 for a refusal).
    void requestDungeonDataCallback(engine::Object* answer);
    // The saved team's answer, and its refusal, which stops the fight.
    void changeTeamCallback(engine::Object* answer);
    void changeTeamRefusedCallback(engine::Object* answer);
    void updateTutorialShow(engine::Object* notification);

    void onEnter() override;
    // Saves a changed team choice.
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    // Targeted at -10 and swallowing: later than the navigation controller's at the same
    // priority, so it comes first, and after the bottom bar's buttons.
    void registerWithTouchDispatcher() override;

protected:
    ZyFightInfo() = default;
    bool initWithStage(ZySecondLevel* stage, ZyFriendData* helper, ZyFirstLevel* map);

private:
    void placePages(float pageZeroX);
    void movePages(int index, float seconds);
    void requestDungeon();
    void saveChangedTeam();
    void showTeamNumber();
    void tutorialAfterGlide();
    void showSwipeLesson();
    void addGuideMask(float w, float h, const engine::Point& at, int arrow, int frame);
    float windowWidth() const;

    engine::RefPtr<engine::Array> m_pages = engine::Array::create();
    int m_shownIndex = 0;
    int m_entryIndex = 0;
    engine::RefPtr<ZySecondLevel> m_stage;
    ZyLabel* m_mapName = nullptr;
    ZyLabel* m_stageName = nullptr;
    engine::RefPtr<ZyFriendData> m_helper;
    ZyButton* m_fightButton = nullptr;
    float m_startPageX = 0;
    float m_rowHeight = 0;
    float m_dragDistance = 0;
    engine::Point m_touchStart;
    engine::Point m_touchNow;
    bool m_moved = false;
    engine::RefPtr<ZyFirstLevel> m_map;
    bool m_observing = false;
};
