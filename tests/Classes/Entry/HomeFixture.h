// The home screen's tests: a data manager on the scripted transport with a logged-in player, the
// bundled data's pictures and display strings, and helpers that find the dialogs shown.
#pragma once

#include <string>
#include <vector>

#include "../Global/Manager/ActionRoad.h"
#include "../ScreenFixture.h"
#include "../UiFixture.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "ZyShell.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"

namespace testhome {

struct Road : actionroad::Road {
    testscreen::HookScreen* screen0 = nullptr;

    explicit Road(bool withScreen = true) {
        ZyShell::install();
        testscreen::useDesignSize();
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        CGameData::sharedInstance()->ParseDisStrFile();
        testui::loadDialogButtons(rig);
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("ZyActivitySignIn.plist");
        frames->addSpriteFramesWithFile("homemap.plist");
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        if (withScreen) {
            screen0 = testscreen::HookScreen::create();
            SceneManager::sharedInstance()->pushLayer(screen0);
            rig.stepFrames(1);
        }
    }
    static std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }
    static ZyLayer* running() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
};

// The modal dialogs that are children of `node`, in child order.
inline std::vector<ZyBattleMenuLayer*> dialogsOn(const engine::Node* node) {
    std::vector<ZyBattleMenuLayer*> found;
    if (!node) return found;
    for (engine::Object* o : *node->getChildren())
        if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(o)) found.push_back(dialog);
    return found;
}

// Every label text under `node`, depth first.
inline void textsUnder(const engine::Node* node, std::vector<std::string>& out) {
    if (!node) return;
    if (auto* label = dynamic_cast<const engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Object* o : *node->getChildren())
        textsUnder(static_cast<const engine::Node*>(o), out);
}

// Every button under `node`, depth first.
inline std::vector<ZyButton*> buttonsUnder(const engine::Node* node) {
    std::vector<ZyButton*> found;
    if (!node) return found;
    for (engine::Object* o : *node->getChildren()) {
        if (auto* button = dynamic_cast<ZyButton*>(o)) found.push_back(button);
        std::vector<ZyButton*> deeper = buttonsUnder(static_cast<const engine::Node*>(o));
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

// Whether some label under `node` reads `text`.
inline bool showsText(const engine::Node* node, const std::string& text) {
    std::vector<std::string> texts;
    textsUnder(node, texts);
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}
}  // namespace testhome
