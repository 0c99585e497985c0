// The pet list screen and its pet grid (stand-ins).
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"

// FIXME: replaced by the shared pet grid with its cells, sort orders and count bar; the
// head-bar fan-out only asks it to reload, which the stand-in counts.
class ZyAllPetList : public engine::Node {
public:
    static ZyAllPetList* create() {
        auto* grid = new ZyAllPetList();
        return engine::finishCreate(grid, grid->init());
    }
    void reloadPetsList() { ++m_reloads; }
    int reloadCount() const { return m_reloads; }

protected:
    ZyAllPetList() = default;

private:
    int m_reloads = 0;
};

// FIXME: replaced by the pet list screen of the pet management screens.
class ZyPetList : public ZyLayer, public ZyFanOutScreen {
public:
    static ZyPetList* create() {
        auto* list = new ZyPetList();
        bool ok = list->init();
        if (ok) {
            list->m_grid = ZyAllPetList::create();
            list->addChild(list->m_grid);
        }
        return engine::finishCreate(list, ok);
    }
    ZyAllPetList* getPetGrid() const { return m_grid; }
    // The head-bar fan-out reloads the grid.
    void fanOutHeadInfo() override {
        if (m_grid) m_grid->reloadPetsList();
    }

protected:
    ZyPetList() = default;

private:
    ZyAllPetList* m_grid = nullptr;
};
