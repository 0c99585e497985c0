// A team page and the chooser of a pet for one of its slots.
#include "Team/ZyTeamNode.h"

#include "Battle/Skill/ZySkill.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetSelectedPop.h"
#include "Pets/ZyPetSortPop.h"
#include "Team/ZyPetTeamHeaderCell.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {
const char* const kSkillFont = "JLinXin.ttf";
const float kSkillFontSize = 25;
// The constants ending in Text, Title and Caption are ids that text() looks up in the game data,
// not strings themselves.
const int kNoSkillText = 152;
const int kNoSkillDescriptionText = 153;
const int kChooserTitle = 154;
const int kPutCaption = 155;
const int kDetailCaption = 156;
const int kCloseCaption = 157;
const int kSortCaption = 2;
const int kChooserGuideText = 450;
const int kPopupButtons = 3;

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

ZyTutorialStep step() { return ZyTutorialManager::sharedInstance()->getCurrentStep(); }

// The layout's size counts only when both sides are positive. Otherwise the window's size stands
// in, so that pushPetsList, which takes 520 off the height, does not start from zero.
engine::Size uiSize() {
    const engine::Size& real = ZyLayout::sharedInstance()->getRealUISize();
    if (real.width > 0 && real.height > 0) return real;
    return engine::Director::getInstance()->getWinSize();
}

// Null reads as an empty string, so showSkill can treat a missing text and an empty one alike.
std::string textOf(const engine::String* s) { return s ? s->getString() : std::string(); }

void completeStep() { ZyTutorialManager::sharedInstance()->completeCurrentStep(); }
}  // namespace

// ZyChosePetLayer

ZyChosePetLayer* ZyChosePetLayer::create() {
    auto* layer = new ZyChosePetLayer();
    return engine::finishCreate(layer, layer->init());
}

bool ZyChosePetLayer::init() { return ZyLayer::init(); }

// The old grid leaves before the new one is added, so the layer has at most one. m_grid is a plain
// pointer: it is the child list that keeps the grid alive, so a grid must not be detached
// elsewhere while m_grid still points at it.
void ZyChosePetLayer::setPetList(ZyAllPetList* grid) {
    if (m_grid) m_grid->removeFromParent();
    m_grid = grid;
    if (grid) addChild(grid);
}

void ZyChosePetLayer::sortDataPopLayer(engine::Object* /*sender*/) {
    // With no grid there is nothing to sort, and the tag keeps a repeated press from stacking a
    // second pop-up on the first.
    if (!m_grid || getChildByTag(zypetSortPop::kPopupTag)) return;
    zypetSortPop* pop = zypetSortPop::create(m_grid);
    if (!pop) return;
    pop->setContentSize(engine::Size(640, 960));
    pop->setPosition(engine::Point());
    addChild(pop, zypetSortPop::kPopupZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
}

void ZyChosePetLayer::onEnter() {
    ZyLayer::onEnter();
    // With no controller there is no bar to bind; m_navBar then stays null and onExit has nothing
    // to undo.
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        m_navBar = bar;
        bar->setFuncButtonCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyChosePetLayer::sortDataPopLayer),
            nullptr);
        bar->setFuncButtonState(kZyButtonStateNormal);
        bar->setFuncButtonTitle(text(kSortCaption));
        bar->setFuncButtonTitleVisible(true);
    }
}

// The button is unbound only while its target is still this chooser. If another layer has bound
// the button in the meantime, that layer's binding must survive the chooser's exit.
void ZyChosePetLayer::onExit() {
    // Popped, the chooser has lost its controller by now; the bar it bound is kept for this.
    if (m_navBar && m_navBar->getFunctionButton()->getTarget() == this)
        m_navBar->setFuncButtonCallBack(nullptr, nullptr, nullptr);
    m_navBar = nullptr;
    ZyLayer::onExit();
}

// ZyTeamNode

ZyTeamNode* ZyTeamNode::create(int team) {
    auto* page = new ZyTeamNode();
    return engine::finishCreate(page, page->initWithTeam(team));
}

ZyTeamNode::~ZyTeamNode() {
    // The chooser can outlast the page on the controller, with its grid still set to call this
    // page. Clearing the target keeps a later tap from reaching a page that is gone.
    if (m_chooser && m_chooser->getPetList())
        m_chooser->getPetList()->setTouchCallback(nullptr, nullptr);
    // The six trees go round every team screen: one built since then may hold this one.
    if (m_tree && m_tree->getParent() == this) m_tree->removeFromParent();
}

bool ZyTeamNode::initWithTeam(int team) {
    // The range is checked before nextTeamPanel, so a bad team number does not use up a turn of
    // the shared trees.
    if (!engine::Node::init() || team < 0 || team >= ZyPlayerData::kTeams) return false;
    m_team = team;
    m_tree = ResourceManager::sharedInstance()->nextTeamPanel();
    if (m_tree) {
        // The tree may still hang under an earlier page, and a node can have only one parent, so
        // it must leave that one before addChild below. m_tree already holds a reference, which
        // keeps the tree alive in between.
        m_tree->removeFromParent();
    } else {
        // Without its layout the page still shows its skill labels and takes swipes.
        engine::log("ZyTeamNode: no team tree for team %d", team);
        // An empty node keeps the rest of the setup the same: the tag lookups find nothing, cells
        // and values stay null, and makeMissingSkillLabels makes all six skill labels.
        m_tree = engine::Node::create();
    }
    // At a height of 960 the bracket is 0 and y is 10. Taller windows lower the tree: 1136 gives
    // 10 - 0.3 * 1136 * 0.1833, about -52.5.
    const float H = engine::Director::getInstance()->getWinSize().height;
    m_tree->setAnchorPoint(engine::Point(0, 0.5f));
    m_tree->setPosition(ZyGetScreenPoint(0, 10 - 0.3f * H * (H / 960 - 1), kZyAlignmentBottomLeft));
    addChild(m_tree);

    // A click handler gets only its sender, not a slot number, so each slot has a handler of its
    // own. The order here must be the slot order, as the loop below picks by index.
    static const engine::ObjectSelector kSlotHandlers[kSlots] = {
        engine::selector<engine::ObjectSelector>(&ZyTeamNode::slot0Callback),
        engine::selector<engine::ObjectSelector>(&ZyTeamNode::slot1Callback),
        engine::selector<engine::ObjectSelector>(&ZyTeamNode::slot2Callback),
        engine::selector<engine::ObjectSelector>(&ZyTeamNode::slot3Callback),
        engine::selector<engine::ObjectSelector>(&ZyTeamNode::slot4Callback),
    };
    // Slots 0 to 4 are tags 10 to 14 and the values follow at 15 to 22, so a sixth slot would run
    // into the cost label's tag.
    for (int slot = 0; slot < kSlots; ++slot) {
        m_cells[slot] =
            dynamic_cast<ZyPetTeamHeaderCell*>(m_tree->getChildByTag(kFirstSlotTag + slot));
        // On a reused tree the cell's tap may have been bound to an earlier page; this brings it
        // to the present one.
        if (m_cells[slot]) m_cells[slot]->setTouchEventCallBack(this, kSlotHandlers[slot]);
    }
    for (int v = 0; v < kValues; ++v)
        m_values[v] = dynamic_cast<ZyLabel*>(m_tree->getChildByTag(kFirstValueTag + v));
    // This has to come before the loop below, which uses every entry of m_skills without a null
    // check.
    makeMissingSkillLabels();
    // A tree an earlier team screen used may have been left on an equipment skill.
    for (int i = 0; i < kSkillLabels; ++i) {
        // A fade begun by an earlier page's clickChange could still be running on a reused label
        // and would go on changing the opacity after the reset.
        m_skills[i]->stopAllActions();
        m_skills[i]->setOpacity(255);
        // Labels 0 and 1, the leader's pair, show and 2 to 5 are hidden, which matches
        // m_showingLeader starting out true.
        m_skills[i]->setVisible(i <= kSkillLeaderText);
    }
    return true;
}

// Labels the tree already has are taken over. New ones are added to the tree under their tag, so
// the next page on the same tree finds them instead of making them again. showSkill, clickChange
// and showLeaderSkill rely on all six being set.
void ZyTeamNode::makeMissingSkillLabels() {
    const engine::Node* reference = m_tree->getChildByTag(kReferenceTag);
    const engine::Point at = reference ? reference->getPosition() : engine::Point();
    // With the reference node at (40, 300), names go to (140, 300) and descriptions to (40, 250).
    // All three pairs share these two places, so only one pair should be visible at a time.
    const engine::Point nameAt = at + engine::Point(100, 0);
    const engine::Point textAt = at - engine::Point(0, 50);
    for (int i = 0; i < kSkillLabels; ++i) {
        const int tag = kFirstSkillTag + i;
        m_skills[i] = dynamic_cast<ZyLabel*>(m_tree->getChildByTag(tag));
        if (m_skills[i]) continue;
        // Even indexes are names and odd ones descriptions, the pairing showSkill counts on when
        // it writes to nameLabel + 1.
        const bool name = i % 2 == 0;
        ZyLabel* label =
            ZyLabel::create(text(kNoSkillText), kSkillFont, kSkillFontSize,
                            engine::Size(name ? 480 : 520, 480), engine::TextAlignment::Left);
        label->setColor(engine::Color3(255, 255, 255));
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setPosition(name ? nameAt : textAt);
        label->setVisible(i < 2);
        m_tree->addChild(label, 1, tag);
        m_skills[i] = label;
    }
}

// Null is returned for a slot out of range and also for one whose cell the tree lacks, so callers
// must check.
ZyPetTeamHeaderCell* ZyTeamNode::getHeaderCell(int slot) const {
    return slot >= 0 && slot < kSlots ? m_cells[slot] : nullptr;
}

ZyLabel* ZyTeamNode::getValueLabel(int value) const {
    return value >= 0 && value < kValues ? m_values[value] : nullptr;
}

ZyLabel* ZyTeamNode::getSkillLabel(int skill) const {
    return skill >= 0 && skill < kSkillLabels ? m_skills[skill] : nullptr;
}

ZyPetData* ZyTeamNode::slotPet(int slot) const {
    ZyPlayerData* p = player();
    // A pet no longer in the bag reads as none.
    return p ? p->getTeamPetByTeamNo(m_team, slot) : nullptr;
}

// Drawing.

void ZyTeamNode::showSkill(int nameLabel, const engine::Object* skillObject) {
    auto* skill = dynamic_cast<const ZySkill*>(skillObject);
    ZyLabel* name = m_skills[nameLabel];
    ZyLabel* description = m_skills[nameLabel + 1];
    const std::string n = skill ? textOf(skill->getSkillName()) : std::string();
    const std::string d = skill ? textOf(skill->getShortTags()) : std::string();
    // Each label falls back by itself, so a skill with a name but no tags still shows its name.
    name->setString(n.empty() ? text(kNoSkillText) : n);
    description->setString(d.empty() ? text(kNoSkillDescriptionText) : d);
}

// Neither the setup nor the pick callbacks call this, so a changed team shows on the page only
// once this is called from outside.
void ZyTeamNode::updateUI() {
    ZyPlayerData* p = player();
    if (!p) return;
    for (int slot = 0; slot < kSlots; ++slot) {
        ZyPetTeamHeaderCell* cell = m_cells[slot];
        if (!cell) continue;
        ZyPetData* pet = slotPet(slot);
        cell->setHeadCellData(pet);
        // For an empty slot all three arguments are null, which clears the long press bound for a
        // pet that has since left the slot.
        cell->setHoldTouchEventCallBack(
            pet ? this : nullptr,
            pet ? engine::selector<engine::ObjectSelector>(&ZyTeamNode::showDetail) : nullptr, pet);
    }
    // The order must follow the Value enum, since v picks both the number here and the label it
    // goes to.
    const int values[kValues] = {
        p->getTeamCostByTeamIndex(m_team),        p->getTeamHPByTeamIndex(m_team),
        p->getTeamRecoverByTeamIndex(m_team),     p->getTeamWaterAttackByTeamIndex(m_team),
        p->getTeamFireAttackByTeamIndex(m_team),  p->getTeamWoodAttackByTeamIndex(m_team),
        p->getTeamLightAttackByTeamIndex(m_team), p->getTeamDarkAttackByTeamIndex(m_team),
    };
    for (int v = 0; v < kValues; ++v) {
        if (!m_values[v]) continue;
        // Only the cost is drawn against its limit: a cost of 45 with a limit of 60 reads "45/60".
        m_values[v]->setString(v == kValueCost
                                   ? ZySafeFormat("%d/%d", values[v], p->getMaxDeclineNum())
                                   : ZySafeFormat("%d", values[v]));
    }
    // Without a leader the skill labels keep the text they had.
    if (ZyPetData* leader = p->getTeamLeaderByTeamIndex(m_team)) {
        showSkill(kSkillLeaderName, leader->getLeaderSkill());
        showSkill(kSkillFirstEquipName, leader->getEquipLeaderSkill(0, false));
        showSkill(kSkillSecondEquipName, leader->getEquipLeaderSkill(1, false));
    }
}

// The skill view.

void ZyTeamNode::clickChange() {
    ZyLabel* leader[] = {m_skills[kSkillLeaderName], m_skills[kSkillLeaderText]};
    ZyLabel* first[] = {m_skills[kSkillFirstEquipName], m_skills[kSkillFirstEquipText]};
    if (m_skillViewMode == 0) {
        showLeaderSkill();
        return;
    }
    // The flag turns at the tap, not when the fade ends, so a second tap during the fade already
    // goes the other way.
    if (m_showingLeader) {
        // The leader skill fades out, then the equipment's shows.
        m_showingLeader = false;
        m_showingFirstEquip = true;
        for (ZyLabel* l : leader) {
            l->stopAllActions();
            // Hide comes after FadeOut in the sequence; hiding first would leave no fade to see.
            l->runAction(engine::Sequence::create(
                {engine::FadeOut::create(kFadeSeconds), engine::Hide::create()}));
        }
        for (ZyLabel* l : first) {
            l->stopAllActions();
            l->setOpacity(255);
            l->setVisible(true);
        }
    } else {
        m_showingLeader = true;
        for (ZyLabel* l : first) l->setVisible(false);
        for (ZyLabel* l : leader) {
            // The fade-out may still have its Hide to come. Unless it is stopped, it would hide
            // the label again just after this shows it.
            l->stopAllActions();
            l->setVisible(true);
            l->setOpacity(0);
            l->runAction(engine::FadeIn::create(kFadeSeconds));
        }
    }
}

// Safe to repeat: a leader label already visible at full opacity is left alone and does not fade
// in again.
void ZyTeamNode::showLeaderSkill() {
    m_showingLeader = true;
    m_showingFirstEquip = true;
    for (int i = kSkillFirstEquipName; i < kSkillLabels; ++i) m_skills[i]->setVisible(false);
    for (int i = kSkillLeaderName; i <= kSkillLeaderText; ++i) {
        ZyLabel* l = m_skills[i];
        l->stopAllActions();
        // Tested after the actions are stopped, because a fade cut short leaves the label visible
        // at, say, opacity 120; such a label must fade in too.
        if (!l->isVisible() || l->getOpacity() < 255) {
            l->setVisible(true);
            l->runAction(engine::FadeIn::create(kFadeSeconds));
        }
    }
}

// Choosing a pet for a slot.

ZyNavigationController* ZyTeamNode::navigation() const {
    // The page is a plain node with no controller of its own, so the nearest layer above it that
    // has one provides it. Layers without one are passed over, and a page not yet attached gets
    // null.
    for (engine::Node* n = getParent(); n; n = n->getParent())
        if (auto* layer = dynamic_cast<ZyLayer*>(n))
            if (ZyNavigationController* controller = layer->getNavigationController())
                return controller;
    return nullptr;
}

void ZyTeamNode::slot0Callback(engine::Object* /*sender*/) { pushPetsList(0); }
void ZyTeamNode::slot1Callback(engine::Object* /*sender*/) { pushPetsList(1); }
void ZyTeamNode::slot2Callback(engine::Object* /*sender*/) { pushPetsList(2); }

void ZyTeamNode::slot3Callback(engine::Object* /*sender*/) {
    // The step is completed before the push because pushPetsList reads the current step again to
    // decide whether to show the guide.
    if (step() == 702) completeStep();
    pushPetsList(3);
}

void ZyTeamNode::slot4Callback(engine::Object* /*sender*/) {
    if (step() == 706) completeStep();
    pushPetsList(4);
}

void ZyTeamNode::pushPetsList(int slot) {
    ZyPlayerData* p = player();
    ZyNavigationController* controller = navigation();
    // One chooser at a time; one taken away by the back button is done with.
    if (!p || !controller || slot < 0 || slot >= kSlots || (m_chooser && m_chooser->getParent()))
        return;
    ZyPetData* own = p->getTeamPet(slot);
    // The pet being replaced gives its cost back. With a limit of 60, a team cost of 50 and a pet
    // of 12 in the slot, 22 is free for the new one.
    const int free = p->getMaxDeclineNum() - p->getTeamCost() + (own ? own->getPetDecline() : 0);
    ZyAllPetList* grid =
        ZyAllPetList::create(kPetListTeamSlot, uiSize().height - 520, slot != 0, free);
    ZyChosePetLayer* chooser = ZyChosePetLayer::create();
    // Checked before any member changes, so a failed creation leaves the chosen slot and the old
    // chooser as they were.
    if (!grid || !chooser) return;
    grid->setPosition(ZyGetScreenPoint(30, 240, kZyAlignmentBottomLeft));
    grid->setTouchCallback(
        this, engine::selector<engine::ObjectSelector>(&ZyTeamNode::headerSelectedCallback));
    chooser->setPetList(grid);
    // The grid's callback does not tell the slot, so it is remembered here for
    // headerSelectedCallback and selectButtonCallback.
    m_chosenSlot = slot;
    m_chooser = chooser;
    controller->pushLayer(chooser, kZyAnimationHorizontal);
    controller->setTitle(text(kChooserTitle));

    if (step() == 703 || step() == 707) {
        // Where the cell will stand once the chooser has slid in.
        const engine::Point at =
            grid->getPositionFromIndex(step() == 703 ? 1 : 2, kPetListTeamSlot) -
            chooser->getPosition();
        ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
        if (mask) {
            // The pick itself completes steps 703 and 707 in headerSelectedCallback, so the mask
            // must not complete them as well.
            mask->setHoleCompletesStep(false);
            const std::string words = text(kChooserGuideText);
            mask->onSetSpriteAndPosition(100, 100, at, kZyArrowTop, words.c_str(),
                                         kZyMaskFrameCircle);
            controller->removeChildByTag(kGuideTag);
            controller->addChild(mask, kGuideZOrder, kGuideTag);
        }
    }
}

void ZyTeamNode::headerSelectedCallback(engine::Object* sender) {
    // Completing a step or popping the chooser can lead to the page being let go; this reference
    // keeps it alive until the method returns.
    engine::RefPtr<ZyTeamNode> keep(this);
    auto* grid = dynamic_cast<ZyAllPetList*>(sender);
    if (!grid) return;
    if (step() == 703 || step() == 707) completeStep();
    auto* pet = dynamic_cast<ZyPetData*>(grid->getSinglePetData());
    if (!pet) {
        // The empty cell: the slot is emptied; the leader's chooser has none.
        if (!ZY_ASSERT(m_chosenSlot != 0)) return;
        // The request takes no arguments, so the record must hold the new team before it is made.
        // The chooser is popped last.
        if (ZyPlayerData* p = player()) p->setTeamPetAtIndex(nullptr, m_chosenSlot);
        ZyDataManager::sharedInstance()->requestChangePetTeam();
        popChooser();
        return;
    }
    ZyLayer* root = SceneManager::sharedInstance()->getCurrentRunningLayer();
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, true);
    ZyPetSelectedPop* pop = ZyPetSelectedPop::create();
    if (!root || !dialog || !pop) return;
    pop->setCurrentPetData(pet);
    pop->setButton1Label(text(kPutCaption));
    // The pet travels as the button's object and comes back as the callback's argument, so the
    // pick needs no member of its own.
    pop->setButton1Callback(
        this, engine::selector<engine::ObjectSelector>(&ZyTeamNode::selectButtonCallback), pet);
    pop->setButton2Label(text(kDetailCaption));
    pop->setButton2Callback(
        this, engine::selector<engine::ObjectSelector>(&ZyTeamNode::detailInfoButtonCallback), pet);
    pop->setButton3Label(text(kCloseCaption));
    pop->setButton3Callback(
        this, engine::selector<engine::ObjectSelector>(&ZyTeamNode::closeButtonCallback), nullptr);
    pop->hideButtonsFrom(kPopupButtons);
    dialog->addChild(pop);
    dialog->setPosition(engine::Point());
    dialog->takeScreenPriority();
    // At most one pop-up hangs under this tag, which is also how removePopup finds it again.
    root->removeChildByTag(kPopupTag);
    root->addChild(dialog, kPopupZOrder, kPopupTag);
    // The step is read afresh: completing 703 above may have made 704 current, so one pick can
    // finish both, the second only once the pop-up is on screen.
    if (step() == 704 || step() == 708) completeStep();
}

void ZyTeamNode::removePopup() {
    if (ZyLayer* root = SceneManager::sharedInstance()->getCurrentRunningLayer())
        root->removeChildByTag(kPopupTag);
}

void ZyTeamNode::popChooser() {
    // The local reference keeps the chooser alive through the pop while the member is already
    // cleared, so the page is ready for another pushPetsList.
    engine::RefPtr<ZyChosePetLayer> chooser = m_chooser;
    m_chooser = nullptr;
    if (!chooser) return;
    // The grid cannot be null here, as pushPetsList gives the chooser its grid before storing it.
    // Cutting the callback stops taps on a chooser that is leaving.
    chooser->getPetList()->setTouchCallback(nullptr, nullptr);
    ZyNavigationController* controller = chooser->getNavigationController();
    // Popped only when it is on top; otherwise the pop would take away some other layer.
    if (controller && controller->getTopLayer() == chooser.get()) controller->popLayer(true);
}

void ZyTeamNode::selectButtonCallback(engine::Object* object) {
    engine::RefPtr<ZyTeamNode> keep(this);
    if (step() == 705 || step() == 709) completeStep();
    // Held: the pop-up that shows it goes first.
    engine::RefPtr<ZyPetData> pet(dynamic_cast<ZyPetData*>(object));
    removePopup();
    ZyPlayerData* p = player();
    if (!pet || !p) return;
    // If the pet or the player is missing, the method has returned by now with only the pop-up
    // closed, and the chooser stays open for another pick.
    p->setTeamPetAtIndex(pet, m_chosenSlot);
    // Slot 0 is the leader's, the only slot whose change also refreshes the head info.
    if (m_chosenSlot == 0) SceneManager::sharedInstance()->updateAllHeadInfo();
    ZyDataManager::sharedInstance()->requestChangePetTeam();
    popChooser();
}

void ZyTeamNode::detailInfoButtonCallback(engine::Object* card) {
    engine::RefPtr<ZyTeamNode> keep(this);
    // The pop-up may hold the last reference to the card, which is still needed after removePopup.
    // The chooser is left in place, so the player comes back to it from the detail.
    engine::RefPtr<engine::Object> shown(card);
    removePopup();
    auto* c = dynamic_cast<ZyCardData*>(card);
    ZyNavigationController* controller = navigation();
    if (!c || !controller) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(c, false))
        controller->addChild(detail, kDetailZOrder);
}

void ZyTeamNode::closeButtonCallback(engine::Object* /*sender*/) { removePopup(); }

void ZyTeamNode::showDetail(engine::Object* card) {
    auto* c = dynamic_cast<ZyCardData*>(card);
    ZyNavigationController* controller = navigation();
    if (!ZY_ASSERT(controller) || !c) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(c, false))
        controller->addChild(detail, kDetailZOrder);
}
