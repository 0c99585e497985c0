// The mail box: the stored mails in a table of mail rows; a mail opens in a pop-up (through the
// server while it is unread, which credits its attachment once) and can be deleted there.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"
#include "engine/scene/Node.h"

class ZyMailDataIndex;
class ZyMailItem;

enum ZyMailBoxType : int {
    kZyMailBoxUnset = -1,
    kZyMailBoxNormal = 2,  // what the social hub opens
};

class ZyMailBox : public ZyLayer, public engine::TableViewDataSource, public ZyTableViewDelegate {
public:
    static constexpr int kEmptyLabelTag = 927;
    static constexpr int kTableTag = 928;
    static constexpr int kRowTag = 929;
    static constexpr int kPopupTag = 123;
    static constexpr int kPopupZOrder = 17;
    static constexpr float kRowWidth = 600;
    static constexpr float kRowHeight = 130;
    static constexpr float kTableWidth = 620;

    // Asks the server for the mail list at once; the table comes with the answer.
    static ZyMailBox* create(ZyMailBoxType type);
    ~ZyMailBox() override;

    void onEnter() override;
    void onExit() override;
    // Back with the mail box alone in its stack: a new social hub as the root.
    void popOperationInRootLayerNotify() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    unsigned numberOfColumnsInRow() { return 1; }
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void tableCellRemovedAtIndex(engine::TableView* table, unsigned idx) override;

    // The answers: the list, an opened mail (a ZyMailDataIndex), a deletion.
    void mailListCallback(engine::Object* answer);
    void receiveMailCallback(engine::Object* answer);
    void deleteMailCallback(engine::Object* answer);
    // The view button of a row (the row): a read mail shows at once, an unread one is asked for.
    void viewMailCallback(engine::Object* row);
    // The pop-up's buttons and the delete confirmation (the mail id as an engine::Integer).
    void closeMailPopup(engine::Object* sender);
    void deleteMailAsked(engine::Object* mailId);
    void deleteMailConfirmed(engine::Object* mailId);
    void deleteMailCancelled(engine::Object* sender);

    ZyMailBoxType getType() const { return m_type; }
    // Highest id first.
    engine::Array* getMails() const { return m_mails; }
    engine::Array* getRemovedMails() const { return m_removed; }
    ZyTableView* getTableView() const { return m_table; }

protected:
    ZyMailBox() = default;
    bool initWithType(ZyMailBoxType type);

private:
    // The stored mails, from the last stored to the first.
    void loadMails();
    void showMailPopup(ZyMailDataIndex* mail);
    void removeMailPopup();
    // An opened mail the server had unread: its coins, help points, stones and cards.
    void creditAttachment(ZyMailDataIndex* mail);
    // The navigation controller holding the mail box takes the network wait, else the box.
    ZyLayer* waitLayer();
    void bindRow(ZyMailItem* row);

    engine::RefPtr<engine::Array> m_mails = engine::Array::create();
    engine::RefPtr<engine::Array> m_removed = engine::Array::create();
    ZyMailBoxType m_type = kZyMailBoxUnset;
    ZyTableView* m_table = nullptr;
    // The mail id the open pop-up's delete button hands on, held while it can be pressed.
    engine::RefPtr<engine::Object> m_popupMailId;
    // The pop-up while this box shows it, so that it goes with the box.
    engine::RefPtr<engine::Node> m_popup;
};
