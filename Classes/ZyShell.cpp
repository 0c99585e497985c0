// The shell's screen factory and engine hooks.
#include "ZyShell.h"

#include "Activity/ZyActivity.h"
#include "Battle/ZyBattleScene.h"
#include "Entry/ZyHomeMap.h"
#include "Entry/ZyNoticeLayer.h"
#include "Global/Manager/SceneManager.h"
#include "Mail/ZyMail.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetList.h"
#include "Pets/ZySellPets.h"
#include "Pets/ZySummonPetEffect.h"
#include "Platform/PackageFileSystem.h"
#include "PvE/ZyFirstLevelList.h"
#include "Store/ZyCommonStore.h"
#include "Store/ZyMStoneStore.h"
#include "Store/ZyStore.h"
#include "Team/ZyPetTeamHeaderCell.h"
#include "Team/ZyTeamLayer.h"
#include "TreasureBox/ZyTreasureBox.h"
#include "engine/layout/NodeLoader.h"
#include "engine/text/BitmapFont.h"

void ZyShell::install() {
    // Called for its effect: creating the shell registers it as the screen factory through its
    // constructor, before the scene manager is asked for.
    sharedInstance();
    SceneManager::sharedInstance();
    // Font files inside a package name their pages as they stand in the package.
    engine::BitmapFontCache::getInstance()->setPageNamesVerbatim(
        &PackageFileSystem::hasMountedPackage);
}

ZyShell::ZyShell() { ZyScreenFactory::install(this); }

// Takes back the registration made in the constructor, so the factory is not left with a shell
// that is gone.
ZyShell::~ZyShell() { ZyScreenFactory::uninstall(this); }

// Builds a new screen on each call and does not add it to a scene. A create that fails comes back
// as null, so the caller must test the result.
ZyLayer* ZyShell::createScreen(ZyScreenKind kind) {
    switch (kind) {
    case kZyScreenHomeMap: return ZyHomeMap::create();
    case kZyScreenWorldMap: return ZyFirstLevelList::create();
    case kZyScreenMStoneStore: {
        ZyMStoneStore* store = ZyMStoneStore::create();
        // The store has to learn this before it is handed out, as the caller gets it only as a
        // ZyLayer.
        if (store) store->setInNavigation(true);
        return store;
    }
    case kZyScreenCommonStore: return ZyCommonStore::create();
    case kZyScreenTreasureBox: return ZyTreasureBox::create();
    case kZyScreenPetTeam: return ZyTeamLayer::create();
    case kZyScreenPetList: return ZyPetList::create();
    case kZyScreenPetSell: return ZySellPets::create();
    case kZyScreenActivity: return ZyActivity::create();
    case kZyScreenSocial: return ZyMail::create();
    case kZyScreenBattle: return ZyBattleScene::create();
    }
    // Reached only by a value without a case above; a kind added to the enum needs its own case or
    // yields no screen.
    return nullptr;
}

engine::Layer* ZyShell::createNoticeStrip() { return ZyNoticeLayer::create(); }

engine::Node* ZyShell::createCardDetail(ZyCardData* card, int stars) {
    ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, false);
    // The banner follows the caller's stars, not the card's own start level as in
    // showSummonedCard. No dismissal callback is set here.
    if (detail) detail->showRareRarity(stars);
    return detail;
}

engine::Node* ZyShell::createSummonEffect(int stars, engine::Object* target,
                                          engine::ObjectSelector selector, engine::Object* object) {
    // The 0 stands where openTreasureBoxSuccess passes tenPull, so this is a single pull's summon,
    // the sort that calls its end action.
    ZySummonPetEffect* effect = ZySummonPetEffect::create(stars, 0);
    if (effect) effect->setEndAction(target, selector, object);
    return effect;
}

void ZyShell::showStorePopup(ZyStorePopup popup, ZyTreasureData* bundle, const std::string& title) {
    // Only the last two pop-ups use the bundle, and only the attachment one the title; the others
    // ignore both. A value without a case shows nothing.
    switch (popup) {
    case kZyStoreRecoverPower: ZyStore::showRecoverPowerPopMenu(); break;
    case kZyStoreMStoneLack: ZyStore::showMstoneLack(); break;
    case kZyStoreTreasureAttach: ZyStore::showTreasureDataAttach(bundle, title); break;
    case kZyStoreBuyMStoneReward: ZyStore::showBuyMstoneRewardMenu(bundle); break;
    }
}

void ZyShell::addNodeLoaders(engine::NodeLoaderLibrary* library) {
    // The name is the key under which the loader is looked up, so it must match the class name in
    // the layout exactly.
    library->registerLoader("ZyPetTeamHeaderCell", ZyPetTeamHeaderCellLoader::create());
}
