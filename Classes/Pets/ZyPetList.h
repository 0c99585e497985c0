// The pet list screen (stand-in: the screen around its pet grid).
#pragma once

#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyLayer.h"
#include "Pets/ZyAllPetList.h"

// FIXME: replaced by the pet list screen of the pet management screens, with its action pop-up
// and target pickers; the head-bar fan-out reloads its grid.
class ZyPetList : public ZyLayer, public ZyFanOutScreen {
public:
    static ZyPetList* create();
    ZyAllPetList* getPetGrid() const { return m_grid; }
    // The head-bar fan-out reloads the grid.
    void fanOutHeadInfo() override {
        if (m_grid) m_grid->reloadPetsList();
    }

protected:
    ZyPetList() = default;
    // The target pickers show a grid of their own kind in the place of the list's.
    void setPetGrid(ZyAllPetList* grid) { m_grid = grid; }

private:
    ZyAllPetList* m_grid = nullptr;
};
