// The battle screen's menu and its way out, the auto-battle switch and the element chart.
#include "Battle/ZyBattleScene.h"

#include "Activity/ZyActivity.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/UI/ZyTiledView.h"
#include "Battle/ZyBattleClear.h"
#include "Battle/ZyBattleSceneParts.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "PvE/ZyLevel.h"
#include "engine/scene/ColorLayer.h"

namespace {

using zybattle::disStr;
using zybattle::frameOrFile;
using zybattle::kFont;

// Handles the battle screen's buttons: the auto-battle toggle, the element chart and the menu with
// its follow-up dialogs. Menu entries call back into the scene, and each follow-up removes the
// child tagged kPopupTag before it opens its own dialog through popup(). Confirming the exit
// dialog leads to exitBattleAndBacktoLevelMap, which picks the next screen from the current
// stage's kind. m_autoBattle, the button's images and the cover in the team's node change
// together, both in the toggle and in the forced switch-off.
const engine::Color3 kMenuColour{246, 213, 150};

// The cover that keeps the player's fingers off the board while the game plays by itself.
class ZyAutoCover : public ZyNewLayer {
public:
    static ZyAutoCover* create() {
        auto* cover = new ZyAutoCover();
        // Swallowing stops a touch here, so it does not reach layers with a later touch priority.
        cover->setSwallowEvent(true);
        return engine::finishCreate(cover, cover->init());
    }
};

}  // namespace

void ZyBattleScene::setAutoButtonLook(bool on) {
    // The look can be asked for before the button exists; then there is nothing to change.
    if (!m_autoButton) return;
    // The picture names the mode a press would lead to, so with auto-battle on the button shows
    // the manual picture.
    const char* normal = on ? "battle_manual.png" : "battle_auto.png";
    const char* disabled = on ? "battle_manual2.png" : "battle_auto2.png";
    // frameOrFile runs twice for the normal picture because each button state needs a sprite of
    // its own; one node cannot have two parents.
    m_autoButton->setButtonImage(frameOrFile(normal), frameOrFile(normal), frameOrFile(disabled));
    m_autoButton->setAnchorPoint(engine::Point(0.5f, 1));
}

void ZyBattleScene::autoBattleSwitch(engine::Object* /*sender*/) {
    // Each && keeps the state query off a null controller. m_team is used below without another
    // check, so canSwitchAuto has to refuse when its first argument is false.
    if (!ZyBattleRules::canSwitchAuto(m_team != nullptr, m_team && m_team->isTurnInProgress(),
                                      m_dungeon != nullptr, m_dungeon && m_dungeon->isFightBegun()))
        return;
    m_autoBattle = !m_autoBattle;
    setAutoButtonLook(m_autoBattle);
    engine::Node* node = m_team->getNode();
    // The flag is already flipped here, so this branch is the switch from auto back to manual
    // play.
    if (!m_autoBattle) {
        m_team->endRandomAutoAttack(true);
        if (node) node->removeChildByTag(kAutoCoverTag);
        return;
    }
    ZyAutoCover* cover = ZyAutoCover::create();
    cover->setTouchPriority(kAutoCoverPriority);
    // The tag is how both this method and switchAutoOff find the cover again; the cover goes up
    // before the first automatic move is started.
    if (node) node->addChild(cover, 10, kAutoCoverTag);
    m_team->startRandomAutoAttack(true);
}

void ZyBattleScene::switchAutoOff() {
    // Does nothing when auto-battle is already off, so repeated calls are harmless. Unlike the
    // toggle it asks no rule, so it also works in the middle of a turn.
    if (!m_autoBattle) return;
    m_autoBattle = false;
    setAutoButtonLook(false);
    // The flag and the button are already reset at this point, even when there is no team to stop.
    if (!m_team) return;
    m_team->endRandomAutoAttack(true);
    if (engine::Node* node = m_team->getNode()) node->removeChildByTag(kAutoCoverTag);
}

void ZyBattleScene::showRelationChart(engine::Object* /*sender*/) {
    // The tag check keeps a second call from stacking another dim layer, which would darken the
    // board twice.
    if (!getChildByTag(kChartDimTag))
        addChild(engine::ColorLayer::create(engine::Color4(0, 0, 0, 200)), 9, kChartDimTag);
    m_chartButton->runAction(engine::ScaleTo::create(0.3f, 1));
}

void ZyBattleScene::hideRelationChart(engine::Object* /*sender*/) {
    removeChildByTag(kChartDimTag);
    // The button is only scaled to 0 and stays in the tree, so showRelationChart can scale the
    // same node back to 1.
    m_chartButton->runAction(engine::ScaleTo::create(0.3f, 0));
}

void ZyBattleScene::menuButtonClickCallback(engine::Object* /*sender*/) {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, true);
    ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr;
    ZyDungeonData* dungeon = ZyDataManager::sharedInstance()->getDungeonData();
    // The level index counts from 0 and the title from 1: index 2 of 5 floors gives 3 and 5.
    // Without a model the floor reads 1, and without dungeon data the total reads 0.
    const int floor = model ? model->getCurrentLevelIndex() + 1 : 1;
    const int floors = dungeon ? static_cast<int>(dungeon->getFloorCount()) : 0;
    ZyLabel* title = ZyLabel::create(ZySafeFormat(disStr(334).c_str(), floor, floors), kFont, 36);
    title->setColor(kMenuColour);
    dialog->addChild(title);
    struct Entry {
        int text;
        engine::ObjectSelector selector;
    };
    // hidePopMenu has two overloads, so the cast has to name the one that takes a sender; the
    // other two entries need none.
    const Entry entries[] = {
        {335, engine::selector<engine::ObjectSelector>(&ZyBattleScene::exitBattleCallback)},
        {336, engine::selector<engine::ObjectSelector>(&ZyBattleScene::checkCallBack)},
        {337,
         engine::selector<engine::ObjectSelector>(
             static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::hidePopMenu))},
    };
    for (const Entry& e : entries) {
        ZySprite* normal = frameOrFile("zysortbutton_normal.png");
        ZyButton* button =
            ZyButton::create(normal, frameOrFile("zysortbutton_selected.png"), this, e.selector);
        if (normal) button->setContentSize(normal->getContentSize());
        button->setAnchorPoint(engine::Point(0, 0));
        button->addButtonText(disStr(e.text), kFont, 32, kMenuColour, engine::Point(0, 0));
        // The display string's id doubles as the button's tag, so the ids in the table must differ
        // from each other.
        button->setTag(e.text);
        dialog->addChild(button);
    }
    popup(dialog);
}

void ZyBattleScene::exitBattleCallback(engine::Object* /*sender*/) {
    // The menu that led here goes first, so that only the new dialog carries kPopupTag.
    removeChildByTag(kPopupTag);
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    dialog->addChild(ZyLabel::create(disStr(338), kFont, 32));
    dialog->addChild(ZyLabel::create(disStr(339), kFont, 32));
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::exitBattleAndBacktoLevelMap),
        this,
        engine::selector<engine::ObjectSelector>(
            static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::hidePopMenu)),
        nullptr, nullptr);
    popup(dialog);
}

void ZyBattleScene::checkCallBack(engine::Object* /*sender*/) {
    removeChildByTag(kPopupTag);
    ZyBattleReward* reward = ZyDataManager::sharedInstance()->getBattleReward();
    // Without a reward record the dialog still opens, with 0 coins and no tiles.
    const int coins = reward ? reward->getCoins() : 0;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    ZyLabel* gained = ZyLabel::create(ZySafeFormat(disStr(340).c_str(), coins), kFont, 32);
    gained->setContentSize(engine::Size(500, 32));
    dialog->addChild(gained);
    dialog->addChild(ZyLabel::create(disStr(341), kFont, 32));
    ZyTiledView* tiles = ZyTiledView::create();
    tiles->initSelfWithContentSize(engine::Size(520, 180));
    engine::Array* cards = reward ? reward->getCards() : nullptr;
    for (unsigned i = 0; cards && i < cards->count(); ++i) {
        auto* card = cards->objectAtIndexAs<ZyCardData>(i);
        if (!card) continue;
        ZyBattleClearAutoTiled* tile = ZyBattleClearAutoTiled::create();
        tile->setupPethead(card->getPetStartLev(), card->getPlusSum());
        tile->setupPetRarity(card->getPetStartLev());
        tile->setScale(0.8f);
        tiles->addTile(tile);
    }
    // Tiles are laid out in one pass, so this has to follow the last addTile.
    tiles->placeTile();
    dialog->addChild(tiles);
    const engine::ObjectSelector close = engine::selector<engine::ObjectSelector>(
        static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::hidePopMenu));
    // The dialog only informs, so confirm and cancel share the same closing callback.
    dialog->addBMFntConfirmCancelButtons(this, close, this, close, nullptr, nullptr);
    popup(dialog);
}

void ZyBattleScene::hidePopMenu() { removeChildByTag(kPopupTag); }

void ZyBattleScene::hidePopMenu(engine::Object* /*sender*/) { hidePopMenu(); }

void ZyBattleScene::exitBattleAndBacktoLevelMap(engine::Object* /*sender*/) {
    hidePopMenu();
    ZySecondLevel* stage = ZyDataManager::sharedInstance()->getCurrentLevelData();
    SceneManager* scenes = SceneManager::sharedInstance();
    // A missing stage is passed as false with kind 0, so exitFor decides that case too and the
    // stage is not dereferenced.
    if (ZyBattleRules::exitFor(stage != nullptr, stage ? stage->getStageKind() : 0) ==
        kBattleExitActivity) {
        scenes->addNavigationLayer(ZyActivity::create(), true, kZyAnimationVertical);
        return;
    }
    // Reached for each exit other than the activity one; the head info is refreshed after the map
    // has been asked for.
    scenes->goWorldMap(nullptr);
    scenes->updateAllHeadInfo();
}
