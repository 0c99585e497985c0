// A UI port that records what the game asked to show, then shows it as the UI kit does.
#pragma once

#include <string>
#include <vector>

#include "Global/Manager/ZyUiKitPort.h"

namespace testport {

// In place of the installed port for its scope.
class RecordingPort : public ZyUiKitPort {
public:
    RecordingPort() : m_previous(ZyUiPort::takeOver(this)) {}
    ~RecordingPort() override { ZyUiPort::giveBack(this, m_previous); }
    RecordingPort(const RecordingPort&) = delete;
    RecordingPort& operator=(const RecordingPort&) = delete;

    // The texts of the alerts, oldest first.
    std::vector<std::string> alerts;
    // The store pop-ups, as "name(title)".
    std::vector<std::string> storePopups;

    void showAlert(const std::string& text, float fontSize, bool wrap, ZyUiGoTo then,
                   int offsetY) override {
        alerts.push_back(text);
        ZyUiKitPort::showAlert(text, fontSize, wrap, then, offsetY);
    }
    void showStorePopup(ZyStorePopup popup, ZyTreasureData* bundle,
                        const std::string& title) override {
        static const char* const kNames[] = {"showRecoverPowerPopMenu", "showMstoneLack",
                                             "showTreasureDataAttach", "showBuyMstoneRewardMenu"};
        storePopups.push_back(std::string(kNames[popup]) + "(" + title + ")");
        ZyUiKitPort::showStorePopup(popup, bundle, title);
    }

private:
    ZyUiPort* m_previous;
};

}  // namespace testport
