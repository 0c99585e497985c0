// A rig for the card-growth screens: the pet screens' rig with the growth texts named by their
// ids, the experience curve, the pure materials and the evolution tables, the requests the screens
// send decoded from the scripted transport, and the dialogs they show.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "../JsonFixture.h"
#include "../PetFixture.h"
#include "../Store/StoreFixture.h"
#include "../UiFixture.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyNavigationController.h"
#include "PetScreenRig.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyReinforcePetEffect.h"
#include "ZyShell.h"
#include "engine/test/ScriptedTransport.h"

namespace testgrowth {

// "Ds<id>" for the growth screens' texts; formats keep their conversions after a space.
inline void loadNamingDisplayStrings() {
    std::string xml = "<DisStr>";
    auto add = [&xml](int id, const std::string& tail) {
        xml +=
            "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + tail + "\"/>";
    };
    for (int id :
         {2,   124, 125, 126, 127, 128, 129, 130, 131, 133, 134, 135, 136, 137, 145, 147, 148,
          149, 150, 158, 166, 171, 172, 173, 174, 175, 179, 180, 181, 186, 187, 295, 296, 297,
          298, 322, 324, 325, 326, 414, 448, 449, 461, 462, 463, 464, 466, 500, 506, 521, 522,
          523, 524, 601, 602, 603, 604, 605, 606, 818, 819, 821, 822, 823, 824, 9101})
        add(id, "");
    add(132, " %d/%d");
    add(184, " %d");
    add(470, " %s");
    CGameData::sharedInstance()->ParseDisStrData(xml + "</DisStr>");
}

// Curve 1: level l needs 10 x l.
inline Json::Value expCurve() {
    Json::Value answer;
    answer["version"] = 1;
    Json::Value& curve = answer["pet_exp"]["1"];
    for (int level = 1; level <= 99; ++level)
        curve.append(Json::Value())["pet_level_experience"] = 10 * level;
    return answer;
}

// A pet of curve 1 with `has` experience of the `need` its level asks.
inline testpets::Card grower(const std::string& id, int confId, int level, int maxLevel) {
    testpets::Card card = testpets::Card::pet(id, confId).level(level, maxLevel);
    card.json["pet_exp_index"] = 1;
    card.experience(0, 10 * level);
    return card;
}

// A material worth `perLevel` x its level.
inline testpets::Card material(const std::string& id, int confId, int level, int perLevel = 7) {
    testpets::Card card = testpets::Card::pet(id, confId).level(level, 10);
    card.json["pet_stronger_exper_all"] = perLevel;
    return card;
}

struct GrowthRig : testpets::PetScreenRig {
    GrowthRig() {
        ZyShell::install();
        testui::loadDialogButtons(rig);
        loadNamingDisplayStrings();
        EXPECT_TRUE(ZyPetExpHelper::sharedInstance()->savePetExp(expCurve()));
        ZyDataManager::sharedInstance()->setServerIP("127.0.0.1:1");
    }
    ~GrowthRig() { ZyReinforceEffectMotion::purgeInstance(); }

    // The configuration ids that are pure reinforcement material.
    static void pureMaterials(const std::string& ids) {
        ZyReinforceMaterialsHelper* helper = ZyReinforceMaterialsHelper::sharedInstance();
        ASSERT_TRUE(helper->savePetReinforceInfo(
            testjson::parse(R"({"version": 1, "pet_reinforce": )" + ids + "}")));
        helper->readPetReinforceInfo();
    }
    // Skills 1 and 2, for the handbook's "skill" members.
    static void skills() {
        ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetSkillConf(
            testjson::parse(R"({"version": 1, "skill_conf": [
                {"skill_id": 1, "skill_name": "Leaf Blade", "skill_level": 1,
                 "skill_level_max": 5, "skill_type": 101},
                {"skill_id": 2, "skill_name": "Dawn Lance", "skill_level": 1,
                 "skill_level_max": 5, "skill_type": 101}]})")));
    }
    static void handBook(const std::string& entries) {
        ASSERT_TRUE(ZyPetHandBookHelper::sharedInstance()->savePetHandBook(
            testjson::parse(R"({"version": 1, "pet_conf": )" + entries + "}")));
        ZyPetHandBookHelper::sharedInstance()->readPetHandBook();
    }
    static void evolutions(const std::string& entries) {
        ZyEvolveMaterialsInfoHelper* helper = ZyEvolveMaterialsInfoHelper::sharedInstance();
        ASSERT_TRUE(helper->savePetEvolveInfo(
            testjson::parse(R"({"version": 1, "pet_evolve": )" + entries + "}")));
        helper->readPetEvolveInfo();
    }
    static void extraEvolutions(const std::string& entries) {
        ASSERT_TRUE(ZyPetExtraEvolveInfoHelper::sharedInstance()->savePetExtraEvolveInfo(
            testjson::parse(R"({"version": 1, "pet_extra_evolve": )" + entries + "}")));
    }

    ZyNavigationController* navigation() const {
        return dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
    }
    // Past a slide of the navigation controller, which holds touches while it runs.
    void settle() { rig.advance(0.6); }

    size_t sentCount() const { return rig.http()->jobCount(); }
    actionroad::Sent sent(size_t i) const { return actionroad::decode(rig.http()->job(i).url); }
    // The requests of that action sent so far.
    std::vector<Json::Value> requestsOf(const std::string& action) const {
        std::vector<Json::Value> out;
        for (size_t i = 0; i < sentCount(); ++i)
            if (sent(i).action == action) out.push_back(sent(i).request);
        return out;
    }
    // Answers the last request of `action` and delivers the answer.
    void reply(const std::string& action, const Json::Value& body) {
        Json::StreamWriterBuilder w;
        for (size_t i = sentCount(); i-- > 0;) {
            if (sent(i).action != action || rig.http()->isAnswered(i)) continue;
            rig.http()->reply(i, 200, Json::writeString(w, body));
            rig.stepFrames(2);
            return;
        }
        ADD_FAILURE() << "no " << action << " waiting";
    }

    // The effect on the navigation controller, or null.
    ZyReinforcePetEffect* shownEffect() const {
        ZyNavigationController* controller = navigation();
        if (!controller) return nullptr;
        for (engine::Object* o : *controller->getChildren())
            if (auto* effect = dynamic_cast<ZyReinforcePetEffect*>(o)) return effect;
        return nullptr;
    }
    // The effect on the controller, played to its end and closed with a tap.
    bool closeEffect() {
        ZyReinforcePetEffect* effect = shownEffect();
        if (!effect) return false;
        engine::RefPtr<ZyReinforcePetEffect> held = effect;
        if (!rig.stepUntil([&] { return !held->isReinforceRunning() && !held->isEvolveRunning(); },
                           900))
            return false;
        rig.tap(engine::Point(320, 480));
        return held->getParent() == nullptr;
    }

    // The texts of the modal dialogs on the running screen, one string a dialog.
    static std::vector<std::string> dialogs() { return teststore::dialogTexts(); }
    // Presses the button of that caption in the last dialog that has one; false when none.
    bool press(const std::string& caption) {
        std::vector<ZyBattleMenuLayer*> shown = teststore::dialogsOnScreen();
        for (size_t i = shown.size(); i-- > 0;) {
            if (ZyButton* button = teststore::buttonCaptioned(shown[i], caption)) {
                tapButton(button);
                rig.stepFrames(2);
                return true;
            }
        }
        return false;
    }
    void closeDialogs() {
        for (ZyBattleMenuLayer* dialog : teststore::dialogsOnScreen()) dialog->removeFromParent();
    }
};

}  // namespace testgrowth
