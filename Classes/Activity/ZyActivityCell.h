// The 120-point row of the activity screen and of a gift list: the activity's name, a timed
// activity's countdown and bonus multipliers, a task's mission text, the clear or new mark.
#pragma once

#include "Global/Data/ZyActivityData.h"
#include "Global/UI/ZyBonusLabels.h"
#include "engine/base/Geometry.h"
#include "engine/base/Selector.h"
#include "engine/ui/TableView.h"

class ZyButton;
class ZyLabel;
class ZySprite;

class ZyActivityCell : public engine::TableViewCell {
public:
    static ZyActivityCell* create();

    // Fills the row from the record, which it holds: by kind, the countdown and multipliers of a
    // timed activity (its countdown started when the activity is in a window) or a task's
    // mission text, then the name. A countdown that has ended is cleared first. Without a record
    // the internal check reports it and the row keeps what it showed; false then.
    bool setActivityData(ZyActivityData* record);
    // Writes the kind into the held record (shared with the list it came from) and fills the row
    // again; nothing without a record.
    void setActivityType(ZyActivityType type);
    // The clear mark, else the new mark.
    void setActivityPassed(bool passed);
    // The row button's callback with its parameter (not held).
    void setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                             engine::Object* parameter);
    void setMissionLackVisible(bool visible);
    // Changes a node's visibility only when it differs.
    using engine::TableViewCell::setVisible;
    static void setVisible(engine::Node* node, bool visible);

    // The countdown's tick: the time left now, shown until it runs out; then display string 430
    // in red, and the tick stops.
    void updateRemainTime(float elapsed);

    ZyActivityData* getActivityData() const { return m_record; }
    int getSecondsLeft() const { return m_secondsLeft; }
    ZyButton* getButton() const { return m_button; }
    ZyLabel* getNameLabel() const { return m_name; }
    ZyLabel* getCountdownLabel() const { return m_countdown; }
    ZyLabel* getDropRateLabel() const { return m_dropRate; }
    ZyLabel* getCoinLabel() const { return m_coins; }
    ZyLabel* getStaminaLabel() const { return m_stamina; }
    ZyLabel* getMissionLabel() const { return m_mission; }
    ZySprite* getClearMark() const { return m_clear; }
    ZySprite* getNewMark() const { return m_new; }
    // The button picture's size, by which the row is laid out.
    const engine::Size& getRowSize() const { return m_size; }

protected:
    ZyActivityCell() = default;
    bool init() override;

private:
    void showTimedActivity(const ZyActivityTimeData* timed);
    void stopCountdown();

    ZyLabel* m_name = nullptr;
    ZyLabel* m_countdown = nullptr;
    ZySprite* m_clear = nullptr;
    ZySprite* m_new = nullptr;
    ZyLabel* m_dropRate = nullptr;
    ZyLabel* m_coins = nullptr;
    ZyLabel* m_stamina = nullptr;
    ZyLabel* m_mission = nullptr;
    engine::RefPtr<ZyActivityData> m_record;
    int m_secondsLeft = 0;
    ZyButton* m_button = nullptr;
    engine::Size m_size;
};
