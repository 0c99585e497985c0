// The pet list's cell registry.
#include "Pets/ZyPenetrateCellMgr.h"

#include "Global/Data/ZyCardData.h"
#include "engine/scene/Node.h"

namespace {
// A failed cast gives null and so false. Kinds other than the two are refused, which keeps addCell
// from indexing m_cells out of range.
bool fitsKind(const ZyCardData* card, int kind) {
    if (kind == ZyPenetrateCellMgr::CELL_MGR_EQUIP) return dynamic_cast<const ZyEquipData*>(card);
    if (kind == ZyPenetrateCellMgr::CELL_MGR_PET) return dynamic_cast<const ZyPetData*>(card);
    return false;
}
}  // namespace

// Constructor and destructor are defined here, where the card and node types are complete; the
// header only declares them forward.
ZyPenetrateCellMgr::ZyPenetrateCellMgr() = default;
ZyPenetrateCellMgr::~ZyPenetrateCellMgr() = default;

void ZyPenetrateCellMgr::addCell(ZyCardData* card, engine::Node* cell, int index, int kind) {
    if (!card || !cell || !fitsKind(card, kind) || !dynamic_cast<ZyPenetrableCell*>(cell)) return;
    // The key is a raw pointer, but the entry holds the card itself, so the key cannot dangle
    // while the entry exists.
    Entry& entry = m_cells[kind][card];
    entry.card = card;
    entry.cell = cell;
    entry.index = index;
}

void ZyPenetrateCellMgr::penetrateCell(ZyCardData* card, int kind) {
    if (!card || (kind != CELL_MGR_EQUIP && kind != CELL_MGR_PET)) return;
    auto it = m_cells[kind].find(card);
    if (it == m_cells[kind].end()) return;
    // Hold the entry: the redraw may register the cell anew.
    const Entry entry = it->second;
    auto* cell = dynamic_cast<ZyPenetrableCell*>(entry.cell.get());
    // Table cells are reused: one registered at index 3 that now shows 7 must not be redrawn for
    // the old card. A negative index is refused before the cast would make it a large unsigned
    // number.
    if (!cell || entry.index < 0 || cell->getShownIndex() != static_cast<unsigned>(entry.index))
        return;
    cell->penetrate(card, kind);
}

void ZyPenetrateCellMgr::removeCell(const engine::Node* cell) {
    // A reused cell can stand under several cards, so both maps are walked to the end; erase
    // returns the next iterator, which keeps the walk valid.
    for (auto& cells : m_cells) {
        for (auto it = cells.begin(); it != cells.end();)
            it = it->second.cell.get() == cell ? cells.erase(it) : std::next(it);
    }
}

void ZyPenetrateCellMgr::clear() {
    m_cells[0].clear();
    m_cells[1].clear();
}

engine::Node* ZyPenetrateCellMgr::getCell(const ZyCardData* card, int kind) const {
    if (kind != CELL_MGR_EQUIP && kind != CELL_MGR_PET) return nullptr;
    // The card serves as a key and is not dereferenced, so a null one is simply not found.
    auto it = m_cells[kind].find(card);
    return it == m_cells[kind].end() ? nullptr : it->second.cell.get();
}
