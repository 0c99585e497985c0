// A gift list's rows (stand-in: what the evolution screen reaches of it).
#pragma once

#include "Global/UI/ZyLayer.h"

class ZyTableView;

// FIXME: replaced by the gift list of the activity screens, with its table of rows and the
// tasks and prizes they lead to.
class ZyActivityList : public ZyLayer {
public:
    static ZyActivityList* create() {
        auto* layer = new ZyActivityList();
        return engine::finishCreate(layer, layer->init());
    }
    // The rows' table; none in the stand-in.
    ZyTableView* getTableView() const { return nullptr; }
    // Redraws the rows after one of them changed kind.
    void reloadActivityTable() { ++m_reloads; }
    int getReloadCount() const { return m_reloads; }

protected:
    ZyActivityList() = default;

private:
    int m_reloads = 0;
};
