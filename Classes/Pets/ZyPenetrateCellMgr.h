// The pet list's registry of shown cells by card, through which the detail layer redraws the
// cells of the cards an equipment change touched.
#pragma once

#include <map>

#include "engine/base/Object.h"

namespace engine {
class Node;
}
class ZyCardData;

// A cell the registry can redraw: the index it shows now, and the redraw of a card's marks.
class ZyPenetrableCell {
public:
    virtual unsigned getShownIndex() const = 0;
    // Kind 0: the equipment card's using mark; kind 1: the pet's head and equipped mark.
    virtual void penetrate(ZyCardData* card, int kind) = 0;

protected:
    virtual ~ZyPenetrableCell() = default;
};

class ZyPenetrateCellMgr {
public:
    enum CELL_MGR_TRYE : int {
        CELL_MGR_EQUIP = 0,
        CELL_MGR_PET = 1,
    };

    ZyPenetrateCellMgr();
    ~ZyPenetrateCellMgr();
    ZyPenetrateCellMgr(const ZyPenetrateCellMgr&) = delete;
    ZyPenetrateCellMgr& operator=(const ZyPenetrateCellMgr&) = delete;

    // Registers the cell and the index it shows for the card, replacing an earlier one; kind 0
    // takes only equipment cards and kind 1 only pets, and the cell must be a penetrable one.
    // Card and cell are held until they are dropped.
    void addCell(ZyCardData* card, engine::Node* cell, int index, int kind);
    // Redraws the card's registered cell while it still shows the registered index and card;
    // nothing otherwise.
    void penetrateCell(ZyCardData* card, int kind);
    // Drops every registration of the cell (a grid going away drops its own).
    void removeCell(const engine::Node* cell);
    void clear();
    bool empty() const { return m_cells[0].empty() && m_cells[1].empty(); }
    // The cell registered for the card, or null.
    engine::Node* getCell(const ZyCardData* card, int kind) const;

private:
    struct Entry {
        engine::RefPtr<ZyCardData> card;
        engine::RefPtr<engine::Node> cell;
        int index = 0;
    };
    std::map<const ZyCardData*, Entry> m_cells[2];
};
