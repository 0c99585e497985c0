// The game context: what the records and rules read of the running game and the acts they hand on
// to it; the data manager installs it.
#pragma once

#include <cstdint>

class ZyBattleReward;
class ZyPlayerData;

// -1 before anything is known; up to 9998 the tutorial runs (9998: its last step is done and the
// final report is still to come), 9999 it is over.
typedef int ZyTutorialStep;
const ZyTutorialStep kZyTutorialStepUnknown = -1;
const ZyTutorialStep kZyTutorialStepLast = 9998;
const ZyTutorialStep kZyTutorialStepOver = 9999;

// The records and the battle rules reach the player, the clock, the tutorial and the battle only
// through this; nothing installed, they see the neutral context (no player, the local clock, the
// step unknown, no battle, the design width).
class ZyGameContext {
public:
    // The installed context, else the neutral one; never null.
    static ZyGameContext* current();
    // The data manager's: in when no other is, out when it goes (ZyPortSlot).
    static void install(ZyGameContext* context);
    static void uninstall(ZyGameContext* context);
    // A test's own context over the installed one, for the test's scope.
    static ZyGameContext* takeOver(ZyGameContext* context);
    static void giveBack(ZyGameContext* context, ZyGameContext* previous);

    // The player's record; null before the player's data arrived.
    virtual ZyPlayerData* getPlayerData() const = 0;
    // Local time plus the server's offset, in seconds.
    virtual int64_t getServerTime() const = 0;

    virtual ZyTutorialStep getTutorialStep() const = 0;
    // The player's record sets the step it was sent.
    virtual void setTutorialStep(ZyTutorialStep step) = 0;
    // Moves the step on, with its reports and its notification.
    virtual void completeTutorialStep() = 0;
    // Puts the tutorial's loan pets into the player's bag and first team slots.
    virtual void lendTutorialPets() = 0;
    // Reports a closed tip to the server.
    virtual void reportOpenTutorialTip(int tipId) = 0;

    // The coins and cards dropped in the running battle; null outside a battle.
    virtual ZyBattleReward* getBattleReward() const = 0;
    // Set while an interrupted battle is restored from the resume snapshot.
    virtual bool isResuming() const = 0;
    // The order the bag is sorted in (a DataSortType).
    virtual int getPetSortType() const = 0;
    // The width of the window, in points.
    virtual float getWindowWidth() const = 0;

protected:
    virtual ~ZyGameContext() = default;
};
