// The battle screen's defeat: the banner, the grey screen, the revive with its stones or the shop,
// and the give-up that counts what the battle won.
#include "Battle/ZyBattleScene.h"

#include <cstdint>
#include <string>

#include "Battle/UI/ZyTiledView.h"
#include "Battle/ZyBattleClear.h"
#include "Battle/ZyBattleSceneParts.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/ZyNumbers.h"
#include "Store/ZyMStoneStore.h"
#include "engine/actions/ActionInstant.h"
#include "engine/effects/RenderTexture.h"
#include "engine/sprites/Snapshot.h"
#include "engine/sprites/TextureCache.h"

namespace {

using zybattle::disStr;
using zybattle::frameOrFile;
using zybattle::kBattleMusic;
using zybattle::kFont;
using zybattle::tutorialRunning;
using zybattle::winSize;

const char* const kDefeatMusic = "falled.mp3";
const char* const kReviveSound = "Revival.wav";
// Length of the cross-fade in both directions. The banner's 0.3 + 0.2 seconds and the 0.5 second
// wait in reviveCallback are written out separately and match it, so changing one means adjusting
// the others, or the retry offer and the team's reset fall out of step with the picture.
const float kFadeSeconds = 0.5f;

}  // namespace

// Start of the defeat. The banner's action and the grey fade run side by side, and the action ends
// in beginFailAnimation, which swaps the banner for the retry offer. From there the player revives
// through rebornToBattle and reviveCallback or gives up through showBattleCostAndReward, and can
// go back and forth between the two offers.
void ZyBattleScene::AtkForceController_atkForceDied() {
    ZySoundManager::sharedInstance()->playBackgroundMusic(kDefeatMusic, false);
    ZySprite* banner = frameOrFile("battle_fail.png");
    // Without the picture the banner is empty but still leads to the revive offer.
    if (!banner) banner = ZySprite::create();
    banner->setPosition(engine::Point(310, 780));
    // Fully transparent at first, so the banner does not show in the picture turnIntoGray takes of
    // this screen below. At z 5 it then stands above the colour and grey copies at z 1.
    banner->setOpacity(0);
    banner->setScale(0.2f);
    addChild(banner, 5);
    banner->runAction(engine::Sequence::create(
        {engine::Parallel::create({engine::FadeIn::create(0.3f), engine::ScaleTo::create(0.3f, 1)}),
         engine::Delay::create(0.2f),
         engine::CallFunction::create(
             this, engine::selector<engine::NodeSelector>(&ZyBattleScene::beginFailAnimation))}));
    turnIntoGray(true);
    // The team takes no touches while the banner plays; popRetryDialog lifts this.
    if (m_team) m_team->setNoTouch(true);
}

void ZyBattleScene::beginFailAnimation(engine::Node* banner) {
    if (banner) banner->removeFromParent();
    popRetryDialog();
}

// Cross-fades between two still pictures of the screen laid over the live scene. Turning it on
// leaves the grey copy standing; turning it off fades back to colour and then removes both copies,
// uncovering the live scene. If no picture could be made, turning it off finds neither tag and
// does nothing.
void ZyBattleScene::turnIntoGray(bool on) {
    if (!on) {
        if (engine::Node* colour = getChildByTag(kColourCopyTag))
            colour->runAction(engine::FadeIn::create(kFadeSeconds));
        if (engine::Node* grey = getChildByTag(kGreyCopyTag))
            grey->runAction(engine::Sequence::create(
                {engine::FadeOut::create(kFadeSeconds),
                 engine::CallFunction::create(this, engine::selector<engine::NodeSelector>(
                                                        &ZyBattleScene::removeGreyCopy))}));
        // A second action on the colour copy, running beside its fade-in. The wait equals the
        // fade, so the copy goes once it is fully opaque.
        if (engine::Node* colour = getChildByTag(kColourCopyTag))
            colour->runAction(engine::Sequence::create(
                {engine::Delay::create(kFadeSeconds),
                 engine::CallFunction::create(this, engine::selector<engine::NodeSelector>(
                                                        &ZyBattleScene::removeGreyCopy))}));
        return;
    }
    // A grey copy means the screen is already grey. A second picture would capture that copy and
    // add sprites with the same tags, while the branch above looks up one node per tag.
    if (getChildByTag(kGreyCopyTag)) return;
    const engine::Size size = winSize();
    engine::RenderTexture* texture =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Without a render texture the screen stays in colour, but the banner's action is already
    // running, so the retry offer still comes.
    if (!texture) return;
    const engine::Point centre(size.width / 2, size.height / 2);
    texture->setPosition(centre);
    addChild(texture, -1);
    texture->begin();
    texture->visitNode(this);
    texture->end();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::RefPtr<engine::Snapshot> shot(texture->newSnapshot());
    if (shot) shot->release();  // newSnapshot hands over one reference
    engine::Texture* image = shot ? cache->addSnapshot(shot, kScreenShotImageKey) : nullptr;
    if (image) {
        ZySprite* colour = ZySprite::createWithTexture(image);
        colour->setPosition(centre);
        addChild(colour, 1, kColourCopyTag);
        colour->runAction(engine::FadeOut::create(kFadeSeconds));
        // Shares the colour copy's texture. Added later at the same z, it is drawn over the colour
        // copy and covers it as it fades in.
        ZySprite* grey = ZySprite::createWithTexture(image);
        grey->setSpriteGrayMode();
        grey->setPosition(centre);
        grey->setOpacity(0);
        addChild(grey, 1, kGreyCopyTag);
        grey->runAction(engine::FadeIn::create(kFadeSeconds));
    }
    texture->removeFromParent();
    // The key is dropped once the sprites exist, so the next defeat does not meet this picture
    // under the same name.
    cache->removeTextureForKey(kScreenShotImageKey);
}

// Serves both copies: the action passes in the node it runs on.
void ZyBattleScene::removeGreyCopy(engine::Node* copy) { copy->removeFromParent(); }

void ZyBattleScene::popRetryDialog(engine::Object* sender) {
    // A dialog's button comes as the sender: the whole pop-up it stands in goes, or it would stay
    // under the new offer and outlive the revive.
    if (!closePopupOf(sender))
        if (auto* node = dynamic_cast<engine::Node*>(sender); node && node != this)
            node->removeFromParent();
    popRetryDialog();
}

// Climbs from the sender to the direct child of this screen that holds it. For a button in a menu
// in a dialog, the climb goes button, menu, dialog, and the dialog is removed. A null sender, or
// one whose parents run out first, gives false.
bool ZyBattleScene::closePopupOf(engine::Object* sender) {
    engine::Node* child = dynamic_cast<engine::Node*>(sender);
    if (child == this) return false;
    while (child && child->getParent() != this) child = child->getParent();
    if (!child) return false;
    child->removeFromParent();
    return true;
}

void ZyBattleScene::popRetryDialog() {
    if (m_team) m_team->setNoTouch(false);
    switchAutoOff();
    // In the tutorial the alert leads straight to reviveCallback, so the revive needs neither
    // stones nor a server request.
    if (tutorialRunning()) {
        ZyBattleMenuLayer::showAlert(disStr(438), 30, this,
                                     engine::selector<engine::ObjectSelector>(
                                         static_cast<void (ZyBattleScene::*)(engine::Object*)>(
                                             &ZyBattleScene::reviveCallback)),
                                     this);
        return;
    }
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    engine::Node* block = engine::Node::create();
    block->setContentSize(engine::Size(600, 100));
    ZyLabel* first = ZyLabel::create(disStr(327), kFont, 30);
    first->setPosition(engine::Point(300, 80));
    block->addChild(first);
    ZyLabel* second =
        ZyLabel::create(ZySafeFormat(disStr(328).c_str(), g_zyStoneNumToRevive), kFont, 30);
    second->setPosition(engine::Point(300, 20));
    block->addChild(second);
    dialog->addChild(block);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyPlayerData* player = data->getPlayerData();
    const int free = data->getMonthCardFreeRebornTimes();
    std::string card;
    // The difference is taken in 64 bits and then brought back to int, so extreme values cannot
    // overflow on the way. With 3 free times and a player's count of 1, the line shows 3 and 2.
    if (player && player->hasMonthCard())
        card = ZySafeFormat(disStr(614).c_str(), "", free,
                            ZyClampToInt(int64_t(free) - player->getMonthCardRebornFree()));
    else
        card = ZySafeFormat(disStr(615).c_str(), "", free);
    ZyLabel* cardLine =
        ZyLabel::create(card, kFont, 30, engine::Size(470, 70), engine::TextAlignment::Left);
    dialog->addChild(cardLine);
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::rebornToBattle), this,
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::showBattleCostAndReward), nullptr,
        nullptr);
    popup(dialog);
}

// Reached from the retry dialog's confirm button and again after a purchase, when the shop itself
// may be the sender and is closed first. The stones are read afresh each time, and a missing
// player counts as having 0.
void ZyBattleScene::rebornToBattle(engine::Object* sender) {
    if (auto* shop = dynamic_cast<ZyMStoneStore*>(sender)) shop->removeFromParent();
    removeChildByTag(kPopupTag);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyPlayerData* player = data->getPlayerData();
    const int stones = player ? player->getRoleMStone() : 0;
    if (ZyBattleRules::reviveRoute(false, stones, g_zyStoneNumToRevive) == kReviveInShop) {
        goToMStoneStore(nullptr);
        return;
    }
    // The cancel action and both callbacks are set before the request goes out, so each outcome
    // has its receiver: success goes to reviveCallback, refusal to reviveRefused, and a cancelled
    // request to the give-up dialog.
    data->netErrorCancelAction.target = this;
    data->netErrorCancelAction.selector =
        engine::selector<engine::ObjectSelector>(&ZyBattleScene::showBattleCostAndReward);
    data->setHttpRequetEventCallBack(
        this,
        engine::selector<engine::ObjectSelector>(
            static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::reviveCallback)),
        ZyDataManager::kEventRevive);
    // A refused revive (the server counts the stones otherwise) offers the give-up again, as a
    // cancelled one does, rather than leaving the grey screen without a way on.
    data->setRefusalCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::reviveRefused),
        ZyDataManager::kEventRevive);
    data->requestReviveInBattle();
    showNetWorkLoading();
}

void ZyBattleScene::reviveCallback(engine::Object* /*answer*/) {
    hideNetWorkLoading();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // Cleared only if it still points here, so an action set by another owner survives.
    if (data->netErrorCancelAction.target == this)
        data->netErrorCancelAction = ZyDataManager::TargetAction();
    turnIntoGray(false);
    ZySoundManager::sharedInstance()->playEffect(kReviveSound);
    // The team is reset after the 0.5 second fade, when the still pictures leave the screen.
    runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f),
         engine::CallFunction::create(
             this, engine::selector<engine::VoidSelector>(&ZyBattleScene::reviveMusic))}));
}

void ZyBattleScene::reviveRefused(engine::Object* /*nothing*/) {
    hideNetWorkLoading();
    showBattleCostAndReward(nullptr);
}

// A name with a single form for the selector, since reviveCallback is overloaded; it calls the
// form without arguments, which restarts the looping battle music and resets the team.
void ZyBattleScene::reviveMusic() { reviveCallback(); }

void ZyBattleScene::reviveCallback() {
    ZySoundManager::sharedInstance()->playBackgroundMusic(kBattleMusic, true);
    if (m_team) m_team->reset();
}

void ZyBattleScene::goToMStoneStore(engine::Object* sender) {
    if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(sender)) dialog->removeFromParent();
    ZyMStoneStore* shop = ZyMStoneStore::create();
    if (!shop) return;
    shop->setInNavigation(true);
    addChild(shop, 10);
    // A purchase in the shop comes back here and retries the revive.
    ZyDataManager::sharedInstance()->setPreOrderAction(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::rebornToBattle), shop);
}

// The give-up offer, reached from the retry dialog, a cancelled or refused request, or the shop.
// Whatever pop-up is open goes first. A null sender, as from reviveRefused, matches neither cast
// and simply skips those removals.
void ZyBattleScene::showBattleCostAndReward(engine::Object* sender) {
    if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(sender)) dialog->removeFromParent();
    ZyDataManager* data = ZyDataManager::sharedInstance();
    if (auto* shop = dynamic_cast<ZyMStoneStore*>(sender)) {
        // Left without a purchase: no later one revives this battle.
        data->forgetPreOrderAction(this);
        shop->removeFromParent();
    }
    data->netErrorCancelAction = ZyDataManager::TargetAction();
    removeChildByTag(kPopupTag);
    ZyBattleReward* reward = data->getBattleReward();
    const int coins = reward ? reward->getCoins() : 0;
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    ZyLabel* cost = ZyLabel::create(ZySafeFormat(disStr(343).c_str(), coins), kFont, 32);
    cost->setContentSize(engine::Size(500, 32));
    dialog->addChild(cost);
    dialog->addChild(ZyLabel::create(disStr(344), kFont, 32));
    // With no reward or no cards, the tile row is left out and the dialog holds just its text
    // lines; the coins then read 0 if the reward is missing.
    engine::Array* cards = reward ? reward->getCards() : nullptr;
    if (cards && cards->count() > 0) {
        ZyTiledView* tiles = ZyTiledView::create();
        tiles->initSelfWithContentSize(engine::Size(520, 180));
        for (unsigned i = 0; i < cards->count(); ++i) {
            auto* card = cards->objectAtIndexAs<ZyCardData>(i);
            if (!card) continue;
            ZyBattleClearAutoTiled* tile = ZyBattleClearAutoTiled::create();
            tile->setupPethead(card->getPetLooks(), card->getPetProperty(),
                               card->getPetSubProperty(), card->getPlusSum());
            tile->setupPetRarity(card->getPetStartLev());
            tile->setScale(0.8f);
            tiles->addTile(tile);
        }
        tiles->placeTile();
        dialog->addChild(tiles);
    }
    dialog->addChild(ZyLabel::create(disStr(345), kFont, 32));
    dialog->addChild(ZyLabel::create(disStr(346), kFont, 32));
    // Confirm leaves the battle. Cancel goes to the popRetryDialog form that takes a sender,
    // because that one closes this dialog before offering the revive again.
    dialog->addBMFntConfirmCancelButtons(
        this, engine::selector<engine::ObjectSelector>(&ZyBattleScene::exitBattleAndBacktoLevelMap),
        this,
        engine::selector<engine::ObjectSelector>(
            static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::popRetryDialog)),
        nullptr, nullptr);
    popup(dialog);
}
