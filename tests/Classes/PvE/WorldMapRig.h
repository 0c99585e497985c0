// A rig for the world-map screens: the pet screens' rig with the shell, display strings that name
// their ids, the fixture map cache, a player placed on the two tracks, and the requests the
// screens send decoded from the scripted transport.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "../JsonFixture.h"
#include "../PetFixture.h"
#include "../Pets/PetScreenRig.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/CommonFunctions.h"
#include "Pets/ZyMonsterConfHelper.h"
#include "ZyShell.h"
#include "engine/test/ScriptedTransport.h"

namespace testworld {

// Where the player stands: the principal and branch map and position steps, the branch switch.
struct Progress {
    int mapStep = 0;
    int positionStep = 0;
    int branchMapStep = 0;
    int branchPositionStep = 0;
    bool branchOpen = true;
};

struct WorldMapRig : testpets::PetScreenRig {
    WorldMapRig() {
        ZyShell::install();
        std::string xml = "<DisStr>";
        for (int id : {2,   38,  41,  45,  71,  72,  73,  74,  76,  77,  78,  85,  86,  87,
                       88,  90,  91,  92,  93,  94,  95,  96,  386, 387, 388, 394, 419, 422,
                       431, 436, 444, 473, 474, 527, 609, 617, 801, 802, 814, 815})
            xml += "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + "\"/>";
        xml += "<Str ID=\"89\" Desp=\"Ds89 %s\"/></DisStr>";
        CGameData::sharedInstance()->ParseDisStrData(xml);
        testjson::installFixture("PvE/map_info.json", getDocumentPath() + "MapInfo");
    }

    // A player of that bag on those steps, with stamina to spare.
    ZyPlayerData* place(const Progress& p, const testpets::Bag& bag = testpets::Bag()) {
        ZyPlayerData* player = bag.install();
        player->setPrincipal_LineMapStep(p.mapStep);
        player->setPrincipal_LinePositionStep(p.positionStep);
        player->setBranch_LineMapStep(p.branchMapStep);
        player->setBranch_LinePositionStep(p.branchPositionStep);
        player->setIsOpenBranchLineMap(p.branchOpen);
        player->setRolePowerMax(50);
        player->setRolePower(50);
        return player;
    }

    // The boss previews and the stages' bosses, as the two tables' answers hold them.
    static void loadBosses(const std::string& previews, const std::string& bosses) {
        ZyMonsterConfHelper* monsters = ZyMonsterConfHelper::sharedInstance();
        ASSERT_TRUE(monsters->saveMonsterConf(
            testjson::parse(R"({"version": 1, "boss_preview": )" + previews + "}")));
        ASSERT_TRUE(monsters->saveDungeonMonster(
            testjson::parse(R"({"version": 1, "dungeon_monster": )" + bosses + "}")));
    }

    ZyNavigationController* navigation() const {
        return dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
    }
    ZyLayer* topScreen() const {
        ZyNavigationController* controller = navigation();
        return controller ? controller->getTopLayer() : nullptr;
    }
    // Past a slide of the navigation controller, which holds touches while it runs.
    void settle() { rig.advance(0.6); }

    // The requests sent so far, decoded.
    size_t sentCount() const { return rig.http()->jobCount(); }
    actionroad::Sent sent(size_t i) const { return actionroad::decode(rig.http()->job(i).url); }
    std::vector<std::string> actionsFrom(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < sentCount(); ++i) out.push_back(sent(i).action);
        return out;
    }
    // Answers the last request of `action` and delivers the answer.
    void reply(const std::string& action, const std::string& body) {
        for (size_t i = sentCount(); i-- > 0;) {
            if (sent(i).action != action || rig.http()->isAnswered(i)) continue;
            rig.http()->reply(i, 200, body);
            rig.stepFrames(2);
            return;
        }
        ADD_FAILURE() << "no " << action << " waiting";
    }
};

}  // namespace testworld
