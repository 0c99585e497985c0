// The boss-preview cache and the table of each stage's monsters.
#pragma once

#include <json/value.h>

#include <map>

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

class ZyMonsterConfHelper : public engine::Object, public ZySingleton<ZyMonsterConfHelper> {
public:
    // Writes "MonsterConf" from the answer's "version" and "boss_preview" and loads the previews
    // in place of those held; nothing is loaded when the file cannot be written.
    bool saveMonsterConf(const Json::Value& answer);
    // Loads the previews from "MonsterConf" when none is loaded yet.
    void readMonsterConf();
    // The preview of a monster id, null when unknown.
    const Json::Value* getMonsterConf(int monsterId) const;

    // Writes "DungeonMonster" from the answer's "version" and "dungeon_monster"; loads nothing.
    bool saveDungeonMonster(const Json::Value& answer);
    // Reads "DungeonMonster" anew: over the positions of the map whose "battle_id" is the given
    // one, the last boss id that has a loaded preview; -1 when none (or unparsable), 0 without
    // the file.
    int getMonsterID(int mapId, int battleId) const;

    int getMonsterConfVersion() const;
    int getDungeonMonsterVersion() const;

private:
    void loadPreviews(const Json::Value& table);

    std::map<int, Json::Value> m_previews;
};
