// The map treasure-box cache: the boxes' texts in one blob ("TreasureBox") and a byte index.
#pragma once

#include <json/value.h>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

class ZyTreasureHelper : public engine::Object, public ZySingleton<ZyTreasureHelper> {
public:
    // Writes each "box_info" element's styled text one after the other into "TreasureBox" and
    // {"version" (when a text), "indexes": [{"mapID", "positionID", "startPos", "length"}]} into
    // "TreasureBoxIndex". False when either file could not be written.
    bool saveTreasureInfo(const Json::Value& answer);
    // The box of a map position read back through the index; false (and `box` null) when there
    // is none or the files cannot be read.
    bool readTreasureInfo(int mapId, int positionId, Json::Value& box) const;
};
