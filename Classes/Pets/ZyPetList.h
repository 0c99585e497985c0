// The pet list screen (stand-in: the screen around its pet grid).
#pragma once

#include "Global/UI/ZyLayer.h"
#include "Pets/ZyAllPetList.h"

// FIXME: replaced by the pet list screen of the pet management screens, with its action pop-up
// and target pickers; the head-bar fan-out reloads its grid.
class ZyPetList : public ZyLayer {
public:
    static ZyPetList* create();
    ZyAllPetList* getPetGrid() const { return m_grid; }

protected:
    ZyPetList() = default;

private:
    ZyAllPetList* m_grid = nullptr;
};
