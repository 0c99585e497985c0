// A row of the activity lists (stand-in: the kind the evolution screen gives its row).
#pragma once

#include "engine/ui/TableView.h"

// FIXME: replaced by the activity row with its record, marks, countdown and button.
class ZyActivityCell : public engine::TableViewCell {
public:
    static ZyActivityCell* create() {
        auto* cell = new ZyActivityCell();
        return engine::finishCreate(cell, cell->init());
    }
    // The kind of the row's record (`ZyActivityType`): 107 once its evolution task is done.
    void setActivityType(int type) { m_type = type; }
    int getActivityType() const { return m_type; }

protected:
    ZyActivityCell() = default;

private:
    int m_type = 105;
};
