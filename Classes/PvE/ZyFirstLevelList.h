// The map list of a chapter (stand-in: made only when the map list has chapters).
#pragma once

#include "Global/UI/ZyLayer.h"
#include "PvE/ZyMapInfoHelper.h"

// FIXME: replaced by the map list of the chapter holding the player's current map, listing the
// maps the player reached; the stand-in fails, as the real one does, when no chapter is known.
class ZyFirstLevelList : public ZyLayer {
public:
    static ZyFirstLevelList* create() {
        const ZyMapInfoHelper::ChapterMap* chapters =
            ZyMapInfoHelper::sharedInstance()->readAllMapInfo();
        auto* list = new ZyFirstLevelList();
        return engine::finishCreate(list, chapters && !chapters->empty() && list->init());
    }

protected:
    ZyFirstLevelList() = default;
};
