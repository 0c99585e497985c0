// The header cell of the team screens and its layout loader (stand-ins: a plain layer).
#pragma once

#include "engine/layout/NodeLoader.h"
#include "engine/scene/Layer.h"

// FIXME: replaced by the team header cell of the team-editing screens; until then the layout
// loader registered as "ZyPetTeamHeaderCell" makes this plain layer, whose contents come from the
// layout file that names it.
class ZyPetTeamHeaderCell : public engine::Layer {
public:
    static ZyPetTeamHeaderCell* create() {
        auto* cell = new ZyPetTeamHeaderCell();
        return engine::finishCreate(cell, cell->init());
    }

protected:
    ZyPetTeamHeaderCell() = default;
};

class ZyPetTeamHeaderCellLoader : public engine::LayerLoader {
public:
    static ZyPetTeamHeaderCellLoader* create() {
        return engine::finishCreate(new ZyPetTeamHeaderCellLoader(), true);
    }
    engine::Node* createNode(engine::Node* /*parent*/,
                             engine::LayoutContext* /*context*/) override {
        return ZyPetTeamHeaderCell::create();
    }

protected:
    ZyPetTeamHeaderCellLoader() = default;
};
