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

private:
    ZyAllPetList* m_grid = nullptr;
};
