// The map list of a chapter (stand-in: made only when the map list has chapters, or from the
// chapter's maps).
#pragma once

#include "Global/UI/ZyLayer.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZyMapInfoHelper.h"
#include "engine/base/Array.h"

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
    // The list of one chapter's maps (ZyFirstLevel, in map-cache order), kept; none without an
    // array.
    static ZyFirstLevelList* create(engine::Array* maps) {
        auto* list = new ZyFirstLevelList();
        list->m_maps = maps;
        return engine::finishCreate(list, maps && list->init());
    }

    // The maps given, or null when made without them.
    engine::Array* getMaps() const { return m_maps; }
    // The chapter of the first map; 0 without maps.
    int getChapterId() const {
        auto* first = m_maps && m_maps->count() > 0
                          ? dynamic_cast<ZyFirstLevel*>(m_maps->objectAtIndex(0))
                          : nullptr;
        return first ? first->getChapterId() : 0;
    }

protected:
    ZyFirstLevelList() = default;

private:
    engine::RefPtr<engine::Array> m_maps;
};
