// A rig for the pet management screens (pet list, pickers, sale, handbook, team editing): the
// world-map rig with the shell and the scripted transport, display strings that name the
// screens' ids, the configuration caches the screens read, and the dialogs they show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../JsonFixture.h"
#include "../PvE/WorldMapRig.h"
#include "../Store/StoreFixture.h"
#include "Global/Data/CGameData.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace testpets {

// "Ds<id>" for the management screens' texts; formats keep their conversions after a space.
inline void loadManageDisplayStrings() {
    std::string xml = "<DisStr>";
    for (int id : {1,   2,   51,  145, 146, 151, 152, 153, 154, 155, 156, 157, 158, 166,
                   168, 169, 170, 188, 190, 191, 293, 294, 415, 416, 447, 450, 462, 466,
                   524, 525, 526, 529, 530, 600, 803, 804, 813, 818, 819, 820, 290})
        xml += "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + "\"/>";
    xml += "<Str ID=\"165\" Desp=\"Ds165 %d\"/><Str ID=\"192\" Desp=\"Ds192 %d\"/></DisStr>";
    CGameData::sharedInstance()->ParseDisStrData(xml);
}

// The handbook, evolution, extra-evolution and material tables as their answers hold them.
inline void saveHandBook(const std::string& petConf) {
    ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(
        testjson::parse(R"({"version": 1, "pet_conf": )" + petConf + "}")));
}
inline void saveEvolutions(const std::string& petEvolve) {
    ASSERT_TRUE(ZyEvolveMaterialsInfoHelper::sharedInstance()->savePetEvolveInfo(
        testjson::parse(R"({"version": 1, "pet_evolve": )" + petEvolve + "}")));
    ZyEvolveMaterialsInfoHelper::sharedInstance()->readPetEvolveInfo();
}
inline void saveExtraEvolutions(const std::string& petExtraEvolve) {
    ASSERT_TRUE(ZyPetExtraEvolveInfoHelper::sharedInstance()->savePetExtraEvolveInfo(
        testjson::parse(R"({"version": 1, "pet_extra_evolve": )" + petExtraEvolve + "}")));
}
inline void saveMaterials(const std::string& petReinforce) {
    ASSERT_TRUE(ZyReinforceMaterialsHelper::sharedInstance()->savePetReinforceInfo(
        testjson::parse(R"({"version": 1, "pet_reinforce": )" + petReinforce + "}")));
    ZyReinforceMaterialsHelper::sharedInstance()->readPetReinforceInfo();
}

struct ManageRig : testworld::WorldMapRig {
    ManageRig() {
        // The bottom menu's buttons.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("main.plist");
        teststore::loadNamingDisplayStrings();
        loadManageDisplayStrings();
    }

    // The screen as the root of a new navigation controller, entered, past its slide.
    ZyNavigationController* open(ZyLayer* screen) {
        ZyNavigationController* controller = show(screen);
        settle();
        return controller;
    }
    // The requests of one action sent so far, decoded, oldest first.
    std::vector<Json::Value> requestsOf(const std::string& action) const {
        std::vector<Json::Value> out;
        for (size_t i = 0; i < sentCount(); ++i)
            if (sent(i).action == action) out.push_back(sent(i).request);
        return out;
    }
    size_t countOf(const std::string& action) const { return requestsOf(action).size(); }
    // The shown cell with the card of that id.
    ZyPetHeaderCellInList* cellOf(ZyAllPetList* grid, const char* id) const {
        return PetScreenRig::cellOf(grid, card(id));
    }
    void tapCard(ZyAllPetList* grid, const char* id) {
        ZyPetHeaderCellInList* c = cellOf(grid, id);
        ASSERT_NE(c, nullptr) << "card " << id << " is not shown";
        tapCell(grid, c->getIdx());
    }
};

}  // namespace testpets
