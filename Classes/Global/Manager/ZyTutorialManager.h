// The tutorial: one global step, its transitions, reports and player adjustments, and the
// speech texts of the steps. Its cover and dialog on the screens are the UI kit's
// (ZyTutorialGuide).
#pragma once

#include <string>

#include "Global/Data/ZyGameContext.h"
#include "Global/Utils/ZySingleton.h"
#include "engine/base/Array.h"
#include "engine/base/Object.h"

extern const char* const kTutorialNextStepNotification;  // "TutorialNextStepNotification"

class ZyTutorialManager : public engine::Object, public ZySingleton<ZyTutorialManager> {
public:
    ZyTutorialStep getCurrentStep() const { return m_step; }
    // For the login road, the home screen and the battle end, which set the step directly.
    void setCurrentStep(ZyTutorialStep step) { m_step = step; }
    bool isTutorialRunning() const { return m_step <= kZyTutorialStepLast; }

    // Moves the step on (by one or by the table's jump), reports the milestones to the server,
    // adjusts the player at steps 307, 510, 512, 514 and 813, keeps the new step in the user
    // information file and posts "TutorialNextStepNotification" last.
    virtual void completeCurrentStep();
    // What the requests send as "step" while the tutorial runs.
    int getNetWorkStep() const;
    // The speech of a step, empty for a step without one.
    std::string getTutorialText(ZyTutorialStep step) const;

    // Readies a tutorial battle: its number by the step (1 up to 307, 3 past 514, else 2), the
    // stage of map 1000 by the leader's element (fire 3, wood 2, else 1), a new tutorial dungeon
    // and battle reward, the dungeon's stamina cost taken from the player, and a new battle
    // screen as the root (through the UI port).
    virtual void loadTutorialDungeon();
    int getTutorialBattleNumber() const;

    // The loan pets of the first battles. Load makes them from the handbook (and the battle
    // helper, who becomes the chosen one); add puts them into the bag and the first slots of the
    // current team, and forgets the list; del takes the loan pets, and only those, out of the
    // bag and the current team, then fills its slots 1 and 2 from team 2.
    void loadTemporaryCards();
    void addTemporaryCards();
    void delTemporaryCards();
    // The loan list from load until add; null otherwise.
    engine::Array* getTemporaryCards() const { return m_loanList; }

private:
    friend class engine::Singleton<ZyTutorialManager>;
    // Reads the step from the user information file's "UserTutorialStep" (0 when missing).
    ZyTutorialManager();

    ZyTutorialStep m_step = kZyTutorialStepUnknown;
    engine::RefPtr<engine::Array> m_loanList;
    // What add put into the bag: what del may take out again.
    engine::RefPtr<engine::Array> m_loaned = engine::Array::create();
};
