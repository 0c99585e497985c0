// The settings screen: a list of rows, each running one action (the system settings pop-up, the
// channel's account functions, the nickname, the cartoon replay, registration, customer service).
#pragma once

#include <string>
#include <vector>

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Selector.h"

namespace engine {
class ControlSwitch;
class EditBox;
}  // namespace engine
class ZyButton;
class ZyLabel;
class ZyTableView;

// One row: its title and the settings screen's action, run with the row's cell.
struct ZyUserSettingItem {
    std::string title;
    engine::ObjectSelector action = nullptr;
};

// A row of the list: a menu button with the row's title.
class ZyUserSettingListCell : public engine::TableViewCell {
public:
    static constexpr int kTitleTag = 101;
    static constexpr int kBadgeTag = 235;

    static ZyUserSettingListCell* create();
    ~ZyUserSettingListCell() override;
    void onEnter() override;
    void onExit() override;

    // Replaces the title label.
    void setData(const std::string& title);
    void setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                             engine::Object* parameter);
    const std::string& getTitle() const { return m_title; }
    ZyButton* getButton() const { return m_button; }

protected:
    ZyUserSettingListCell() = default;
    bool init() override;

private:
    ZyButton* m_button = nullptr;
    std::string m_title;
};

// The system settings pop-up: the music, sound-effect and story switches, stored at once.
class ZyUserSettingMenu : public ZyLayer {
public:
    static constexpr int kSwitchPriority = -200;

    static ZyUserSettingMenu* create();
    ~ZyUserSettingMenu() override;
    void onEnter() override;
    void onExit() override;

    void initSwitchStatus();
    void musicValueChanged(engine::Object* sender, engine::ControlEvent event);
    void effectValueChanged(engine::Object* sender, engine::ControlEvent event);
    void storyValueChanged(engine::Object* sender, engine::ControlEvent event);
    // Closes the dialog that holds the pop-up.
    void trueButtonClickCallback(engine::Object* sender);

    engine::ControlSwitch* getMusicSwitch() const { return m_music; }
    engine::ControlSwitch* getEffectSwitch() const { return m_effect; }
    engine::ControlSwitch* getStorySwitch() const { return m_story; }
    ZyButton* getConfirmButton() const { return m_confirm; }

protected:
    ZyUserSettingMenu() = default;
    bool init() override;

private:
    engine::ControlSwitch* addSwitchRow(int title, float y, engine::ControlSelector changed);

    engine::ControlSwitch* m_music = nullptr;
    engine::ControlSwitch* m_effect = nullptr;
    engine::ControlSwitch* m_story = nullptr;
    ZyButton* m_confirm = nullptr;
};

class ZyUserSetting : public ZyLayer,
                      public engine::TableViewDataSource,
                      public ZyTableViewDelegate {
public:
    static constexpr float kCellWidth = 640;
    static constexpr float kCellHeight = 112;
    static constexpr int kDialogZOrder = 20;
    // The nickname box takes this many characters; the name sent is at most kMaxNicknameWidth
    // display units wide.
    static constexpr int kNicknameBoxLength = 128;
    static constexpr int kMaxNicknameWidth = 16;

    static ZyUserSetting* create();
    ~ZyUserSetting() override;
    void onEnter() override;
    void onExit() override;
    // Back on the screen as a root opens the home screen.
    void popOperationInRootLayerNotify() override;

    // The rows' actions.
    void systemSettingButCallback(engine::Object* cell);
    void showQiHuSwitchingAccount(engine::Object* cell);
    void SwitchConfirm(engine::Object* dialog);
    void showQiHuQuit(engine::Object* cell);
    void showQiHuRealNameRegister(engine::Object* cell);
    void showQiHuAntiAddictionQuery(engine::Object* cell);
    void modifyNicknameButCallback(engine::Object* cell);
    void modifyNicknameConfirmCallback(engine::Object* editBox);
    void repeatCartoonCallback(engine::Object* cell);
    void registerCallback(engine::Object* cell);
    void connectionCustomService(engine::Object* cell);

    // The table's data source and delegate.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    const std::vector<ZyUserSettingItem>& getItems() const { return m_items; }
    ZyTableView* getTableView() const { return m_table; }

protected:
    ZyUserSetting() = default;
    bool init() override;

private:
    void buildItems();
    // A modal dialog shown on the running screen at z 20.
    void showDialog(engine::Node* dialog);

    ZyTableView* m_table = nullptr;
    std::vector<ZyUserSettingItem> m_items;
};
