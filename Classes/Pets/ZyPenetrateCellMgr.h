// The pet lists' cell registry (stand-in: its two empty maps).
#pragma once

#include <map>

namespace engine {
class Node;
}

// FIXME: replaced by the registry's addCell and penetrateCell of the pet lists; the data manager
// holds one by value and the server road clears it.
class ZyPenetrateCellMgr {
public:
    void clear() {
        m_equipCells.clear();
        m_petCells.clear();
    }
    bool empty() const { return m_equipCells.empty() && m_petCells.empty(); }

private:
    std::map<int, engine::Node*> m_equipCells;
    std::map<int, engine::Node*> m_petCells;
};
