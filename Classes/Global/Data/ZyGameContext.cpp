// The installed game context and the neutral one.
#include "Global/Data/ZyGameContext.h"

#include "Global/Utils/ZyPortSlot.h"
#include "engine/platform/Clock.h"

namespace {
// Keeps the way to the running game for records and rules. current() asks the port slot at each
// call and falls back to a neutral context, so callers need no null test on the context itself,
// though its player and battle reward may be null. Installing, removing and temporarily replacing
// a context are all passed on to the slot.
const float kDesignWidth = 640;

class NeutralContext : public ZyGameContext {
public:
    ZyPlayerData* getPlayerData() const override { return nullptr; }
    int64_t getServerTime() const override { return engine::Clock::getInstance()->wallSeconds(); }
    ZyTutorialStep getTutorialStep() const override { return kZyTutorialStepUnknown; }
    void setTutorialStep(ZyTutorialStep) override {}
    void completeTutorialStep() override {}
    void lendTutorialPets() override {}
    void reportOpenTutorialTip(int) override {}
    ZyBattleReward* getBattleReward() const override { return nullptr; }
    bool isResuming() const override { return false; }
    int getPetSortType() const override { return 0; }
    float getWindowWidth() const override { return kDesignWidth; }
};

// Never put into the slot: it only stands in while the slot is empty, so it cannot block an
// install.
NeutralContext g_neutralContext;
typedef ZyPortSlot<ZyGameContext> Slot;
}  // namespace

ZyGameContext* ZyGameContext::current() { return Slot::get() ? Slot::get() : &g_neutralContext; }
void ZyGameContext::install(ZyGameContext* context) { Slot::install(context); }
void ZyGameContext::uninstall(ZyGameContext* context) { Slot::uninstall(context); }
ZyGameContext* ZyGameContext::takeOver(ZyGameContext* context) { return Slot::takeOver(context); }
void ZyGameContext::giveBack(ZyGameContext* context, ZyGameContext* previous) {
    Slot::giveBack(context, previous);
}
