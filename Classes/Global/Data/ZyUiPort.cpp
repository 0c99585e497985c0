// The installed UI port and the neutral one.
#include "Global/Data/ZyUiPort.h"

#include "Global/Utils/ZyPortSlot.h"

namespace {
// Stands in while no UI port is installed, so that callers can use the current port without a null
// check. Its actions do nothing, its questions are answered with false or null, and it keeps no
// state. The static functions below pass installing and replacing on to the slot, and only
// current() falls back to this port.
class NeutralPort : public ZyUiPort {
public:
    void showAlert(const std::string&, float, bool, ZyUiGoTo, int) override {}
    void showConfirm(const std::string&, float, ZyUiGoTo) override {}
    engine::Object* showMessage(const std::string&, const std::string&, engine::Object*,
                                engine::ObjectSelector) override {
        return nullptr;
    }
    engine::Object* showNetworkErrorDialog(engine::Object*, engine::ObjectSelector,
                                           engine::ObjectSelector) override {
        return nullptr;
    }
    void showWaitOverlay() override {}
    void hideWaitOverlay() override {}
    // Stays false even after showWaitOverlay(), since nothing was shown.
    bool isWaitOverlayShown() const override { return false; }
    void showInformationBlock(const std::vector<std::string>&) override {}
    bool hasInformationBlock() const override { return false; }
    void removeInformationBlock() override {}
    void showStorePopup(ZyStorePopup, ZyTreasureData*, const std::string&) override {}
    void showCardDetail(ZyCardData*, int) override {}
    void showSummonEffect(int, engine::Object*, engine::ObjectSelector, engine::Object*) override {}
    void showNoticeStrip() override {}
    void removeNoticeStrip() override {}
    void updateAllHeadInfo() override {}
    void updateNotifications(int) override {}
    bool hasRunningScreen() const override { return false; }
    // Null means that the battle screen is not running, so callers must test the result before
    // recording through it.
    ZyBattleRecorder* runningBattle() const override { return nullptr; }
    void goTo(ZyUiGoTo) override {}
    void startBattle() override {}
    void setLabelShadowEnabled(bool) override {}
    void skillEffectTimeChanged(ZySkillEffect*) override {}
};

// One static object serves all callers and must not be deleted by them.
NeutralPort g_neutralPort;
typedef ZyPortSlot<ZyUiPort> Slot;
}  // namespace

// The slot is looked up on each call, so callers should ask again instead of keeping the pointer,
// which may be outdated after an install or uninstall.
ZyUiPort* ZyUiPort::current() { return Slot::get() ? Slot::get() : &g_neutralPort; }
void ZyUiPort::install(ZyUiPort* port) { Slot::install(port); }
void ZyUiPort::uninstall(ZyUiPort* port) { Slot::uninstall(port); }
// Keep the returned port: giveBack() takes it as `previous`.
ZyUiPort* ZyUiPort::takeOver(ZyUiPort* port) { return Slot::takeOver(port); }
void ZyUiPort::giveBack(ZyUiPort* port, ZyUiPort* previous) { Slot::giveBack(port, previous); }
