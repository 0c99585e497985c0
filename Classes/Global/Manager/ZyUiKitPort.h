// The UI kit's side of the UI port: the modal dialog, the running screen's overlays, the screen
// stack's fan-outs and go-to screens, and the feature pop-ups through the screen factory.
#pragma once

#include "Global/Data/ZyUiPort.h"

class ZyLayer;

// Posted with the effect when a lasting skill effect's turns change; the views that show it
// write its turns label (ZySkillMarks).
extern const char* const kZySkillEffectTimeNotification;  // "ZySkillEffectTimeNotification"

// The screen stack installs one while it lives; a test's recording port derives from it, so that
// what it records is shown as well.
class ZyUiKitPort : public ZyUiPort {
public:
    void showAlert(const std::string& text, float fontSize, bool wrap, ZyUiGoTo then,
                   int offsetY) override;
    void showConfirm(const std::string& text, float fontSize, ZyUiGoTo then) override;
    engine::Object* showMessage(const std::string& text, const std::string& caption,
                                engine::Object* target, engine::ObjectSelector selector) override;
    engine::Object* showNetworkErrorDialog(engine::Object* target, engine::ObjectSelector retry,
                                           engine::ObjectSelector cancel) override;
    void showWaitOverlay() override;
    void hideWaitOverlay() override;
    bool isWaitOverlayShown() const override;
    void showInformationBlock(const std::vector<std::string>& lines) override;
    bool hasInformationBlock() const override;
    void removeInformationBlock() override;
    void showStorePopup(ZyStorePopup popup, ZyTreasureData* bundle,
                        const std::string& title) override;
    void showCardDetail(ZyCardData* card, int stars) override;
    void showSummonEffect(int stars, engine::Object* target, engine::ObjectSelector selector,
                          engine::Object* object) override;
    void showNoticeStrip() override;
    void removeNoticeStrip() override;
    void updateAllHeadInfo() override;
    void updateNotifications(int type) override;
    bool hasRunningScreen() const override;
    ZyBattleRecorder* runningBattle() const override;
    void goTo(ZyUiGoTo screen) override;
    void startBattle() override;
    void setLabelShadowEnabled(bool on) override;
    void skillEffectTimeChanged(ZySkillEffect* effect) override;

    // The root screen the port shows on; none without a screen stack or a root.
    static ZyLayer* runningScreen();
};
