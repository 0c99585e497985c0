// A rig for the summoning box: the pet screens' rig with the shell, the box's and the store's
// display strings, the box texts of a "box.getData" answer, a player with a bag, and the box
// shown in its navigation root.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../Global/Manager/ActionRoad.h"
#include "../JsonFixture.h"
#include "../PetFixture.h"
#include "../Pets/PetScreenRig.h"
#include "../Store/StoreFixture.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "TreasureBox/ZyTreasureBox.h"
#include "ZyShell.h"
#include "engine/test/ScriptedTransport.h"

namespace testbox {

inline void loadNamingDisplayStrings() {
    std::string xml = "<DisStr>";
    for (int id : {10, 11, 423, 483, 484, 485, 486, 553, 524, 808})
        xml += "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + "\"/>";
    for (int id : {424, 426, 557})
        xml += "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + " %d\"/>";
    CGameData::sharedInstance()->ParseDisStrData(xml + "</DisStr>");
}

struct TreasureBoxRig : testpets::PetScreenRig {
    TreasureBoxRig() {
        ZyShell::install();
        teststore::loadNamingDisplayStrings();
        loadNamingDisplayStrings();
    }

    // The three texts of "box.getData"; an empty activity text means no activity box.
    void boxTexts(const std::string& activity, const std::string& helpPoints = "Help text",
                  const std::string& stones = "Stone text") {
        Json::Value answer;
        answer["result"] = true;
        answer["normal_helpPointer"] = helpPoints;
        answer["normal_magicMstone"] = stones;
        answer["activity"] = activity;
        ZyDataManager::sharedInstance()->requestTreasureRelatedData();
        reply("box.getData", answer.toStyledString());
    }

    // A player of `cards` pets in a bag of `capacity`, with these balances.
    ZyPlayerData* placePlayer(int helpPoints, int stones, int cards = 1, int capacity = 20) {
        ZyPlayerData* player = testpets::Bag().pets(cards, 157).capacity(capacity).install();
        player->setRoleHelpPoint(helpPoints);
        player->setRoleMStone(stones);
        return player;
    }

    ZyTreasureBox* showBox() {
        ZyTreasureBox* box = ZyTreasureBox::create();
        show(box);
        return box;
    }
    ZyNavigationController* navigation() const {
        return dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
    }

    size_t sentCount() const { return rig.http()->jobCount(); }
    actionroad::Sent sent(size_t i) const { return actionroad::decode(rig.http()->job(i).url); }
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

}  // namespace testbox
