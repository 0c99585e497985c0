// A rig for the mail and friend screens: the pet screens' rig (bundled pictures, head cells, the
// tutorial over) with display strings that name their ids, a logged-in player of role 1001 whose
// mail file the tests write, the requests sent decoded and answered by action, and the dialogs
// the screens open.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "../MailFixture.h"
#include "../Pets/PetScreenRig.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyNavigationController.h"
#include "ZyShell.h"
#include "engine/test/ScriptedTransport.h"

namespace testmail {

// "Ds<id>" for the ids the mail and friend screens show; formats keep their conversions.
inline void loadMailDisplayStrings() {
    std::string xml = "<DisStr>";
    auto add = [&xml](int id, const std::string& tail) {
        xml +=
            "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + tail + "\"/>";
    };
    for (int id : {2,   52,  65,  196, 200, 202, 203, 205, 206, 207, 208, 209, 210, 213,
                   215, 217, 218, 219, 221, 224, 225, 229, 232, 237, 243, 244, 245, 246,
                   247, 322, 324, 325, 326, 330, 417, 418, 810, 826, 827, 828})
        add(id, "");
    for (int id : {256, 257, 258, 259, 260}) add(id, " %d");
    add(194, " %s");
    add(204, " %d/%d %s");
    add(212, " %s");
    xml += "</DisStr>";
    CGameData::sharedInstance()->ParseDisStrData(xml);
}

struct MailScreenRig : testpets::PetScreenRig {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyPlayerData* player = nullptr;

    MailScreenRig() {
        ZyShell::install();
        loadMailDisplayStrings();
        player = ZyPlayerData::create();
        player->setRoleId(engine::String::create("1001"));
        player->setMaxFriendsNum(20);
        data->setPlayerData(player);
    }

    // The role's mail file.
    static void storeMails(const Json::Value& list) { writeMailFile("1001", list); }

    // Requests, decoded.
    size_t jobs() const { return rig.http()->jobCount(); }
    actionroad::Sent sent(size_t i) const { return actionroad::decode(rig.http()->job(i).url); }
    std::vector<actionroad::Sent> sentFrom(size_t from) const {
        std::vector<actionroad::Sent> out;
        for (size_t i = from; i < jobs(); ++i) out.push_back(sent(i));
        return out;
    }
    std::vector<std::string> actionsFrom(size_t from) const {
        std::vector<std::string> out;
        for (const actionroad::Sent& s : sentFrom(from)) out.push_back(s.action);
        return out;
    }
    long pending(const std::string& action) const {
        for (size_t i = jobs(); i-- > 0;)
            if (!rig.http()->isAnswered(i) && sent(i).action == action) return static_cast<long>(i);
        return -1;
    }
    // Answers the latest unanswered request of `action`; the answer is handled two frames on.
    void reply(const std::string& action, const Json::Value& body) {
        const long i = pending(action);
        ASSERT_GE(i, 0) << "no " << action << " waiting";
        Json::StreamWriterBuilder w;
        rig.http()->reply(static_cast<size_t>(i), 200, Json::writeString(w, body));
        rig.stepFrames(2);
    }
    static Json::Value ok() {
        Json::Value answer;
        answer["result"] = true;
        return answer;
    }

    // The navigation root on the running scene.
    static ZyNavigationController* controller() {
        return dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
    }
    static ZyLayer* top() {
        ZyNavigationController* c = controller();
        return c ? c->getTopLayer() : nullptr;
    }
    // A slide of the navigation controller, done.
    void settle() { rig.stepFrames(40); }

    // The modal dialogs on the running screen, oldest first.
    static std::vector<ZyBattleMenuLayer*> dialogs() {
        std::vector<ZyBattleMenuLayer*> out;
        ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
        if (!screen) return out;
        for (engine::Object* o : *screen->getChildren())
            if (auto* d = dynamic_cast<ZyBattleMenuLayer*>(o)) out.push_back(d);
        return out;
    }
    // Every button under a node, in tree order.
    static void buttonsOf(engine::Node* node, std::vector<ZyButton*>& out) {
        if (auto* b = dynamic_cast<ZyButton*>(node)) out.push_back(b);
        for (engine::Object* o : *node->getChildren())
            buttonsOf(static_cast<engine::Node*>(o), out);
    }
    static std::vector<ZyButton*> buttonsOf(engine::Node* node) {
        std::vector<ZyButton*> out;
        if (node) buttonsOf(node, out);
        return out;
    }
    // Taps a dialog's button by its caption; false when no button shows it.
    bool tapCaption(engine::Node* dialog, const std::string& caption) {
        for (ZyButton* b : buttonsOf(dialog)) {
            if (rig.textOf(b).find(caption) == std::string::npos) continue;
            tapButton(b);
            rig.stepFrames(2);
            return true;
        }
        return false;
    }
};

}  // namespace testmail
