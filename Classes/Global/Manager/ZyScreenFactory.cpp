// The installed screen factory and the neutral one.
#include "Global/Manager/ZyScreenFactory.h"

#include "Global/Utils/ZyPortSlot.h"

namespace {
// Keeps the installed screen factory in a port slot and puts a do-nothing factory in its place
// while the slot is empty. Callers of current() need no null check on the factory itself, but must
// still expect null from its create calls.
class NeutralFactory : public ZyScreenFactory {
public:
    ZyLayer* createScreen(ZyScreenKind) override { return nullptr; }
    engine::Layer* createNoticeStrip() override { return nullptr; }
    engine::Node* createCardDetail(ZyCardData*, int) override { return nullptr; }
    engine::Node* createSummonEffect(int, engine::Object*, engine::ObjectSelector,
                                     engine::Object*) override {
        return nullptr;
    }
    void showStorePopup(ZyStorePopup, ZyTreasureData*, const std::string&) override {}
    void addNodeLoaders(engine::NodeLoaderLibrary*) override {}
};

NeutralFactory g_neutralFactory;
typedef ZyPortSlot<ZyScreenFactory> Slot;
}  // namespace

ZyScreenFactory* ZyScreenFactory::current() {
    // The neutral object is handed out without entering the slot, so it does not count as
    // installed.
    return Slot::get() ? Slot::get() : &g_neutralFactory;
}
void ZyScreenFactory::install(ZyScreenFactory* factory) { Slot::install(factory); }
void ZyScreenFactory::uninstall(ZyScreenFactory* factory) { Slot::uninstall(factory); }
