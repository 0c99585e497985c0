// The battle screen's victory road: the banner, the tip dialog, the report and the result screen,
// with the dialogs that follow a report that failed.
#include "Battle/ZyBattleScene.h"

#include <cstdlib>
#include <string>

#include "Battle/ZyBattleClear.h"
#include "Battle/ZyBattleSceneParts.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/UI/ZyAutoCut.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/Animation.h"
#include "engine/base/Values.h"
#include "engine/platform/PropertyList.h"

namespace {

using zybattle::disStr;
using zybattle::frameOrFile;
using zybattle::kFont;
using zybattle::tutorialRunning;

const char* const kVictoryMusic = "complete.mp3";
const float kTipWidth = 520;
const float kTipLineHeight = 36;
const float kTipLineGap = 34.5f;

// Lines of a wrapped text, left-aligned in a block of the given width.
engine::Node* wrappedBlock(const std::string& text, float fontSize, float width) {
    std::vector<std::string> lines;
    // The block can hold no lines at all: if the cut yields none, the loop is skipped and the node
    // has zero height.
    ZyAutoCut(text, kFont, static_cast<int>(fontSize), static_cast<int>(width), lines);
    engine::Node* block = engine::Node::create();
    // Each line counts 36 toward the height but the tops step by 34.5. Three lines give a block
    // 108 high with tops at 108, 73.5 and 39, so the slack gathers at the bottom.
    const float height = kTipLineHeight * static_cast<float>(lines.size());
    block->setContentSize(engine::Size(width, height));
    for (size_t i = 0; i < lines.size(); ++i) {
        ZyLabel* label = ZyLabel::create(lines[i], kFont, fontSize);
        // The anchor is the label's top left corner, so the y set below is the top of the line,
        // counted down from the block's upper edge.
        label->setAnchorPoint(engine::Point(0, 1));
        label->setPosition(engine::Point(0, height - kTipLineGap * static_cast<float>(i)));
        block->addChild(label);
    }
    return block;
}

}  // namespace

// Starts the chain that leads to the result screen. The banner's sequence calls victoryBannerDone,
// that opens the tip dialog, and the dialog's button sends the report. Each link is started by the
// one before it, so a link that is dropped leaves the win unreported.
void ZyBattleScene::DungeonController_dungeonComplete() {
    ZySoundManager::sharedInstance()->playBackgroundMusic(kVictoryMusic, false);
    ZyEffectManager* effects = ZyEffectManager::sharedInstance();
    effects->addAnimationResources(kEffectfightSuccessBG);
    effects->addAnimationResources(kEffectfightSuccessLabel);
    // Auto battle goes off whatever its switch would answer: no turn start follows the win.
    switchAutoOff();
    // The background is decoration: without its animation no sprite is added and the rest runs
    // unchanged. It sits at z-order 5, under the banner at 6.
    if (engine::Animate* background = effects->getAnimation(kEffectfightSuccessBG)) {
        ZySprite* sprite = ZySprite::create();
        sprite->setPosition(engine::Point(320, 780));
        sprite->setScale(1.5f);
        addChild(sprite, 5, kVictoryBackgroundTag);
        sprite->runAction(engine::RepeatForever::create(background));
    }
    // A missing picture is replaced by an empty sprite, because the sequence below needs a node to
    // run on and its last step opens the dialog.
    ZySprite* banner = frameOrFile("win_1.png");
    if (!banner) banner = ZySprite::create();
    banner->setPosition(engine::Point(320, 780));
    banner->setScale(0.2f);
    // Hidden until the sequence's Show, so the small 0.2 scale is not seen during the first 0.3
    // seconds.
    banner->setVisible(false);
    addChild(banner, 6);
    // Without the label animation the banner still leads to the dialog, so the win is reported.
    std::vector<engine::IntervalAction*> steps{
        engine::Delay::create(0.3f), engine::Show::create(), engine::ScaleTo::create(0.2f, 1.1f),
        engine::Ease::create(engine::EaseKind::ElasticOut, engine::ScaleTo::create(0.2f, 1.1f)),
        engine::CallFunction::create(
            this, engine::selector<engine::NodeSelector>(&ZyBattleScene::victoryBannerDone))};
    // The callback comes after 0.3 + 0.2 + 0.2 = 0.7 seconds; Show takes no time.
    banner->runAction(engine::Sequence::create(steps));
}

void ZyBattleScene::victoryBannerDone(engine::Node* banner) {
    // The dialog is opened before the label animation is looked up, so it does not depend on that
    // animation being there.
    showSucessBorder();
    if (engine::Animate* label =
            ZyEffectManager::sharedInstance()->getAnimation(kEffectfightSuccessLabel))
        banner->runAction(engine::RepeatForever::create(label));
}

// During the tutorial neither the tip nor the dialog is built and tutorialVictory(true) takes
// over. The later exit, in startTurnIntoBattleClear, passes false.
void ZyBattleScene::showSucessBorder() {
    if (tutorialRunning()) {
        tutorialVictory(true);
        return;
    }
    std::vector<std::string> tips;
    // A file that cannot be read, or whose root is not an array, leaves the list empty. Entries
    // that are not strings are left out, so the index below counts usable tips and not places in
    // the file.
    if (auto* root = dynamic_cast<engine::Array*>(engine::PropertyList::readFile(kTipsFile))) {
        for (unsigned i = 0; i < root->count(); ++i)
            if (auto* text = dynamic_cast<engine::String*>(root->objectAtIndex(i)))
                tips.push_back(text->getCString());
    }
    const int index = ZyBattleRules::victoryTipIndex(static_cast<int>(tips.size()), lrand48());
    // A negative index stands for no tip. The member is then cleared, which also drops a tip from
    // an earlier win, and the dialog gets no text block.
    m_shownTip = index >= 0 ? tips[static_cast<size_t>(index)] : std::string();
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, -200, false, true);
    dialog->addChild(ZyLabel::create(disStr(555), kFont, 34));
    if (!m_shownTip.empty()) dialog->addChild(wrappedBlock(m_shownTip, 30, kTipWidth));
    dialog->addConfirButton(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::startTurnIntoBattleClear),
        nullptr);
    popup(dialog);
}

// Runs for the victory dialog's button and again for the confirm button of the network error menu.
// Each try therefore registers the callback and the cancel action anew, which matters because both
// ends of a failed or finished try clear the cancel action.
void ZyBattleScene::startTurnIntoBattleClear(engine::Object* /*sender*/) {
    if (tutorialRunning()) {
        tutorialVictory(false);
        return;
    }
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The callback and the cancel action are set before the request goes out, so an answer or an
    // error finds them in place.
    data->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::battleSuccessCallback),
        ZyDataManager::kEventBattleSuccess);
    data->netErrorCancelAction.target = this;
    data->netErrorCancelAction.selector =
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::cancelSuccessRerequestCallback);
    data->requestBattleSuccess();
    showNetWorkLoading();
}

void ZyBattleScene::battleSuccessCallback(engine::Object* answer) {
    hideNetWorkLoading();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // Cleared only while it still points here, so an action that another object has set meanwhile
    // is kept. Left in place, it would point to this scene after the result screen has replaced
    // it.
    if (data->netErrorCancelAction.target == this)
        data->netErrorCancelAction = ZyDataManager::TargetAction();
    auto* success = dynamic_cast<ZyBattleSuccessData*>(answer);
    if (!success) return;
    ZyBattleClear* clear = ZyBattleClear::create(success);
    if (!clear) return;
    // Without player data the result screen still opens, just without name, portrait and
    // experience. A player without a nickname gets an empty one, and the portrait is that of the
    // pet in team slot 0.
    if (ZyPlayerData* player = data->getPlayerData()) {
        clear->setPlayer1Name(player->getNickName() ? player->getNickName()->getCString() : "");
        if (ZyPetData* leader = player->getTeamPet(0)) clear->setPlayer1(leader->getPetLooks());
        clear->setExpNeed(player->getRoleExpToNextLevel());
    }
    clear->setVictory(true);
    // The hand-over comes last, once the result screen has all its values.
    SceneManager::sharedInstance()->replaceLayer(clear);
}

// Reached from the data manager's cancel action and from the cancel button of the menu built in
// popRerequestMenu. The argument is removed only if it is a node, so null is accepted.
void ZyBattleScene::cancelSuccessRerequestCallback(engine::Object* dialog) {
    if (auto* node = dynamic_cast<engine::Node*>(dialog)) node->removeFromParent();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->netErrorCancelAction = ZyDataManager::TargetAction();
    ZyBattleMenuLayer* failed = ZyBattleMenuLayer::create(true, 0, true, true);
    failed->addChild(ZyLabel::create(disStr(329), kFont, 32));
    failed->addChild(ZyLabel::create(disStr(330), kFont, 32));
    // The first action leaves the battle with the report unsent; the second opens the menu that
    // offers another try. Cancelling that menu leads back to this dialog.
    failed->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::exitBattleAndBacktoLevelMap),
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::popRerequestMenu), nullptr,
        nullptr);
    popup(failed);
}

void ZyBattleScene::popRerequestMenu(engine::Object* sender) {
    // The report-failed dialog whose button asks goes; the victory dialog under it stays.
    if (!closePopupOf(sender)) removeChildByTag(kPopupTag);
    ZyBattleMenuLayer* menu = ZyBattleMenuLayer::createNetWorkErrorMenu();
    if (!menu) return;
    menu->setConfirmAction(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::startTurnIntoBattleClear),
        this);
    menu->setCancelAction(
        this,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::cancelSuccessRerequestCallback),
        nullptr);
    // The menu may already hang in the scene tree when it is handed over. It is taken out first so
    // that popup can place it.
    if (menu->getParent()) menu->removeFromParent();
    popup(menu);
}
