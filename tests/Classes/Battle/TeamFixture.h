// The attacking team's tests on the virtual clock: the tutorial over, no battle resumed, no helper
// or dungeon, a fresh player record with the snapshot's role id, and pets placed in its team.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include "../SnapshotFixture.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Model/BattleFixtures.h"
#include "engine/test/Rig.h"

namespace battletest {

class TeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        ZyDataManager* data = ZyDataManager::sharedInstance();
        data->setResuming(false);
        data->setChosenHelper(nullptr);
        data->setDungeonData(nullptr);
        player = ZyPlayerData::create();
        data->setPlayerData(player);
        snapshottest::givePlayerRole();
    }
    // The card joins the bag and takes the slot of the current team.
    ZyPetData* place(int slot, const Json::Value& card) {
        ZyPetData* pet = ZyPetData::create();
        pet->loadData(card);
        player->getPetsBag()->addObject(pet);
        player->setTeamPetAtIndex(pet, slot);
        return pet;
    }
    ZyPetData* place(int slot, const Card& c) { return place(slot, cardJson(c)); }

    engine::test::Rig rig;
    ZyPlayerData* player = nullptr;
};

}  // namespace battletest
