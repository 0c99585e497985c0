// A rig for the activity screens: the world-map rig (pictures, the shell, a placed player, the
// requests decoded) with the activity screens' display strings, and the activity list's answer
// from a fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../JsonFixture.h"
#include "../PvE/WorldMapRig.h"
#include "Activity/ZyActivity.h"
#include "Global/Data/ZyActivityData.h"
#include "engine/base/Array.h"

namespace testactivity {

// "Ds<id>" for the activity screens' texts; the multipliers' formats keep their conversion.
inline void loadNamingDisplayStrings() {
    std::string xml = "<DisStr>";
    for (int id : {385, 388, 392, 397, 398, 399, 400, 401, 430, 811, 322, 324, 325, 326})
        xml += "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + "\"/>";
    for (int id : {386, 387, 431})
        xml +=
            "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + " x%.1f\"/>";
    xml +=
        "<Str ID=\"261\" Desp=\"%d s\"/><Str ID=\"262\" Desp=\"%d min\"/>"
        "<Str ID=\"263\" Desp=\"%d h\"/><Str ID=\"264\" Desp=\"%d d\"/>";
    CGameData::sharedInstance()->ParseDisStrData(xml + "</DisStr>");
}

struct ActivityRig : testworld::WorldMapRig {
    ActivityRig() { loadNamingDisplayStrings(); }

    // The fixture's activity list as the data manager keeps it after its answer.
    static std::string fixtureAnswer() {
        return testjson::fixtureBytes("Activity/activities.json");
    }

    // A player with stamina and bag room to spare, who has passed dungeon 1 of activity 5101.
    ZyPlayerData* placePlayer(const testpets::Bag& bag = testpets::Bag().capacity(20)) {
        ZyPlayerData* player = place(testworld::Progress{1001, 1}, bag);
        Json::Value progress = testjson::parse(R"([{"map_id": 5101, "battle_id": [1]}])");
        engine::Array* records = engine::Array::create();
        for (const Json::Value& entry : progress) {
            ZyActivityProgressData* record = ZyActivityProgressData::create();
            record->loadData(entry);
            records->addObject(record);
        }
        player->setActivityProgress(records);
        return player;
    }

    // The activity screen in its navigation root, with its first answer in.
    ZyActivity* showActivities(const std::string& answer = fixtureAnswer()) {
        ZyActivity* screen = ZyActivity::create();
        show(screen);
        reply("map.getActivityData", answer);
        return screen;
    }

    // The activity of that id in the data manager's list.
    static ZyActivityData* activity(int id) {
        for (engine::Object* o : *ZyDataManager::sharedInstance()->getActivityList()) {
            auto* record = static_cast<ZyActivityData*>(o);
            if (record->getMapId() == id) return record;
        }
        return nullptr;
    }
};

}  // namespace testactivity
