// The evolution form.
#include "Pets/ZyEvolutionNode.h"

#include <map>

#include "Battle/Skill/ZySkill.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyEvolveData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Global/Utils/ZyNumbers.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyEvolvePet.h"
#include "Pets/ZyGrowthParts.h"
#include "Pets/ZyPetEquipment.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetList.h"
#include "Pets/ZyReinforcePetEffect.h"
#include "Pets/ZyReinforcePetOblation.h"
#include "engine/base/Log.h"

using zygrowth::disStr;

namespace {
const char* const kLayoutFile = "pet_evolution_detail.ccbi";
const char* const kCoverPicture = "headcell_bg.png";
const int kNoEvolutionText = 603;
const int kNoCoinText = 602;
const int kNoMaterialText = 604;
const int kLevelText = 605;
const int kTeamMaterialText = 9101;
const float kAlertFont = 30;
const float kConfirmFont = 28;
const engine::Color3 kGrey(166, 166, 166);
const engine::Color3 kWhite(255, 255, 255);

ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

// Turns a member function of the form into the selector type that the buttons, dialogs and data
// manager take.
engine::ObjectSelector call(void (ZyEvolutionNode::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}

void alert(int text) { ZyBattleMenuLayer::showAlert(disStr(text), kAlertFont); }

// Two objects count as the same card when they are one pointer or carry equal pet ids. A card
// without an id matches by pointer alone.
bool isTaken(const ZyCardData* card, engine::Array* taken) {
    for (engine::Object* o : *taken) {
        auto* other = dynamic_cast<ZyCardData*>(o);
        if (other == card || (other && other->getPetId() && card->getPetId() &&
                              other->getPetId()->isEqual(card->getPetId())))
            return true;
    }
    return false;
}

// The first bag card of that id in no team and not yet taken; none when every one is.
ZyCardData* freeCard(ZyPlayerData* p, int confId, engine::Array* taken) {
    // Walks the bag in order and returns the first match, so the choice follows bag order. The
    // player must not be null; startEvolutionCallback checks that before any choosing.
    for (engine::Object* o : *p->getPetsBag()) {
        auto* card = static_cast<ZyCardData*>(o);
        if (card->getPetConfId() == confId && !p->isPetInAllAttackTeam(card) &&
            !isTaken(card, taken))
            return card;
    }
    return nullptr;
}

// Gives null for a missing list, an index past its end or an object of another type, which lets
// callers treat all three as an empty slot.
ZyEvolveMaterialData* entryAt(engine::Array* entries, unsigned i) {
    return entries && i < entries->count()
               ? dynamic_cast<ZyEvolveMaterialData*>(entries->objectAtIndex(i))
               : nullptr;
}
}  // namespace

ZyEvolutionNode* ZyEvolutionNode::create(ZyEvolutionFormStyle style) {
    auto* node = new ZyEvolutionNode();
    return engine::finishCreate(node, node->initWithStyle(style));
}

ZyEvolutionNode::~ZyEvolutionNode() {
    // Not a ZyLayer: a late answer must not reach a form that has gone.
    if (ZyDataManager* data = engine::Singleton<ZyDataManager>::peek()) data->forgetTarget(this);
    if (m_root) m_root->removeFromParent();
}

// Builds the form once: it loads the layout, finds the buttons by tag, wires their taps and puts
// the slots in their empty state. Cards and prices come later through setCurrentPetData and
// setEvolveData. A button missing from the layout stays null and is skipped here and in later
// drawing.
bool ZyEvolutionNode::initWithStyle(ZyEvolutionFormStyle style) {
    if (!engine::Layer::init()) return false;
    m_style = style;
    m_chosen = engine::Array::create();
    m_root = ZyEffectManager::GET_CCBI_Node(kLayoutFile);
    if (!m_root) {
        engine::log("ZyEvolutionNode: cannot read %s", kLayoutFile);
        // An empty node stands in for an unreadable layout, so the form still comes up, without
        // its controls, and m_root is set for the calls that follow.
        m_root = engine::Node::create();
    }
    addChild(m_root);
    // A page lets swipes over its heads reach the screen that pages.
    const bool swallowHeads = m_style == kZyEvolutionScreen;
    m_nowHead = zygrowth::child<ZyButton>(m_root, kTagNowHead);
    m_toHead = zygrowth::child<ZyButton>(m_root, kTagToHead);
    for (ZyButton* head : {m_nowHead, m_toHead}) {
        if (!head) continue;
        head->setTouchEventCallBack(this, call(&ZyEvolutionNode::petHeadCallback));
        head->setSwallowTouches(swallowHeads);
    }
    for (int i = 0; i < kSlots; ++i) {
        // Slot buttons and their owned-count labels alternate in the tags: slot 2 has its button
        // at kTagFirstSlot + 4 and its count at kTagFirstSlot + 5. The in-team marks and the slot
        // labels run in steps of one instead.
        m_slots[i] = zygrowth::child<ZyButton>(m_root, kTagFirstSlot + 2 * i);
        if (!m_slots[i]) continue;
        m_slots[i]->setTouchEventCallBack(this, call(&ZyEvolutionNode::oblationPetHeadCallback));
        m_slots[i]->setSwallowTouches(swallowHeads);
        if (engine::Node* mark = getLayoutNode(kTagFirstInTeam + i)) mark->setVisible(false);
        resetSlot(i);
    }
    m_start = zygrowth::child<ZyButton>(m_root, kTagStart);
    zygrowth::dressWideButton(m_start, kStartCaption, m_style == kZyEvolutionScreen);
    if (m_start)
        m_start->setTouchEventCallBack(this, call(&ZyEvolutionNode::startEvolutionCallback));
    if (m_style == kZyEvolutionPage)
        if (engine::Node* unbound = getLayoutNode(kTagLevelWarning)) unbound->setVisible(false);
    zygrowth::setText(getLayoutLabel(kTagPrice), "0");
    const float H = zygrowth::windowSize().height;
    // Centres the 960-high layout vertically and lifts it by 50: a window 960 high gives y = 50,
    // one 1136 high gives 88 + 50 = 138.
    m_root->setPosition(ZyGetScreenPoint(0, (H - 960) / 2 + 50, kZyAlignmentBottomLeft));
    return true;
}

// Looks only among the direct children of the layout root and gives null for an unknown tag, so
// callers check the result or go through helpers.
engine::Node* ZyEvolutionNode::getLayoutNode(int tag) const {
    // A page has no level warning.
    if (tag == kTagLevelWarning && m_style == kZyEvolutionPage) return nullptr;
    return m_root ? m_root->getChildByTag(tag) : nullptr;
}

ZyLabel* ZyEvolutionNode::getLayoutLabel(int tag) const {
    return dynamic_cast<ZyLabel*>(getLayoutNode(tag));
}

ZyButton* ZyEvolutionNode::getSlotButton(int slot) const {
    return slot >= 0 && slot < kSlots ? m_slots[slot] : nullptr;
}

bool ZyEvolutionNode::isSlotCovered(int slot) const {
    return slot >= 0 && slot < kSlots && m_covered[slot];
}

// Null until an owner is set, or while the owner is in no controller; callers then skip whatever
// needs the controller.
ZyNavigationController* ZyEvolutionNode::navigation() const {
    return m_owner ? m_owner->getNavigationController() : nullptr;
}

void ZyEvolutionNode::setStartButtonStr(const std::string& caption) {
    if (m_start) m_start->setButtonBMLabelString(caption, engine::Point());
}

void ZyEvolutionNode::setEvolvePetList(ZyEvolvePet* picker) { m_evolvePicker = picker; }
void ZyEvolutionNode::setEvolvePetList(ZyPetList* list) { m_petList = list; }
void ZyEvolutionNode::setEvolvePetList(ZyReinforcePetOblation* picker) {
    m_materialPicker = picker;
}

// The pet list wins when both it and the evolve picker are set. The material picker is not
// reported here, though reloadGrids still refreshes it.
ZyPetList* ZyEvolutionNode::getEvolvePetList() const {
    return m_petList ? m_petList.get() : m_evolvePicker.get();
}

// The columns.

std::string ZyEvolutionNode::skillText(int level, bool hasSkill) const {
    if (!hasSkill) return "1";
    if (m_style == kZyEvolutionScreen && level == -1) return "Max";
    return ZySafeFormat("%d", level);
}

// Fills either column, the caller choosing it through the tags. The three stat labels must have
// consecutive tags from firstStatTag, in the order HP, attack, recovery.
void ZyEvolutionNode::fillColumn(ZyCardData* card, int nameTag, ZyButton* head, int maxTag,
                                 int firstStatTag) {
    const engine::String* name = card->getPetName();
    zygrowth::setText(getLayoutLabel(nameTag), name ? name->getString() : "");
    if (head)
        ZyHeadCellFactory::fixButton(head, card->getPetLooks(), card->getPetProperty(),
                                     card->getPetSubProperty(), card->getPlusSum());
    zygrowth::setText(getLayoutLabel(maxTag), ZySafeFormat("%d", card->getPetMaxLevel()));
    int stats[3];
    const char* format = "%d";
    // Equipment shows its increases as percentages, so 12 reads "+12%", while a pet shows its
    // plain values. The type of the card decides, not the form style.
    if (auto* equip = dynamic_cast<ZyEquipData*>(card)) {
        stats[0] = equip->getHpIncrease();
        stats[1] = equip->getAtkIncrease();
        stats[2] = equip->getRecoveryIncrease();
        format = "+%d%%";
    } else {
        stats[0] = card->getPetHP();
        stats[1] = card->getPetAtk();
        stats[2] = card->getPetRecovery();
    }
    for (int i = 0; i < 3; ++i)
        zygrowth::setText(getLayoutLabel(firstStatTag + i), ZySafeFormat(format, stats[i]));
}

// Fills the left column only. Null is ignored and keeps the card shown before. Price, materials
// and the skill comparison also depend on this card, so setEvolveData has to follow to bring them
// up to date.
void ZyEvolutionNode::setCurrentPetData(ZyCardData* card) {
    if (!card) return;
    m_current = card;
    fillColumn(card, kTagNowName, m_nowHead, kTagNowMaxLevel, kTagNowHP);
    const ZySkill* skill = card->getSkill();
    zygrowth::setText(getLayoutLabel(kTagNowSkill),
                      skillText(skill ? skill->getSkillLevel() : 1, skill != nullptr));
}

// The record is stored first because fillMaterialSlots and getEvolvePrice read it from the member.
// With no result card or no current card the evolved column is emptied, yet the slots are still
// redrawn, covered where there is no entry.
void ZyEvolutionNode::setEvolveData(ZyEvolveData* record) {
    m_record = record;
    ZyCardData* evolved = record ? record->getResultCard() : nullptr;
    if (!evolved || !m_current) {
        clearEvolvedColumn();
        fillMaterialSlots();
        return;
    }
    const ZySkill* now = m_current->getSkill();
    const ZySkill* next = evolved->getSkill();
    // A missing skill counts as id -1, so two cards without skills have the same skill, while one
    // with and one without differ.
    m_sameSkill = (now ? now->getSkillId() : -1) == (next ? next->getSkillId() : -1);
    fillColumn(evolved, kTagToName, m_toHead, kTagToMaxLevel, kTagToHP);
    std::string skill;
    // An unchanged skill keeps its present level in the evolved column; on the screen style a
    // different skill starts at "1". The page style shows the present level either way.
    if (m_style == kZyEvolutionPage || m_sameSkill)
        skill = skillText(now ? now->getSkillLevel() : 1, now != nullptr);
    else
        skill = "1";
    zygrowth::setText(getLayoutLabel(kTagToSkill), skill);
    fillMaterialSlots();
    zygrowth::setText(getLayoutLabel(kTagPrice), ZySafeFormat("%d", getEvolvePrice()));
}

void ZyEvolutionNode::clearEvolvedColumn() {
    zygrowth::setText(getLayoutLabel(kTagToName), "");
    if (m_toHead) ZyHeadCellFactory::fixButton(m_toHead, ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
    zygrowth::setText(getLayoutLabel(kTagToMaxLevel), "0");
    // Relies on the evolved column's stat tags being consecutive from kTagToHP to kTagToRecovery.
    for (int tag = kTagToHP; tag <= kTagToRecovery; ++tag)
        zygrowth::setText(getLayoutLabel(tag), "0");
    zygrowth::setText(getLayoutLabel(kTagToSkill),
                      m_style == kZyEvolutionPage || m_sameSkill ? "0" : "1");
    zygrowth::setText(getLayoutLabel(kTagPrice), "0");
}

// The materials.

void ZyEvolutionNode::resetSlot(int slot) {
    ZyButton* button = m_slots[slot];
    m_covered[slot] = false;
    if (button) {
        ZyHeadCellFactory::fixButton(button, ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
        button->removeChildByTag(kCoverTag);
        button->setColor(kWhite);
    }
    if (engine::Node* mark = getLayoutNode(kTagFirstInTeam + slot)) mark->setVisible(false);
    for (int tag : {kTagFirstSlot + 2 * slot + 1, kTagFirstSlotLabel + slot}) {
        engine::Node* label = getLayoutNode(tag);
        zygrowth::stopBlink(label);
        if (label) label->setVisible(true);
    }
    zygrowth::setText(getLayoutLabel(kTagFirstSlot + 2 * slot + 1), "0");
}

// The flag is set before the button is looked at, so isSlotCovered answers correctly even when the
// layout lacks the button. The page style tints the head grey; the screen style lays a nearly
// opaque black picture over it.
void ZyEvolutionNode::coverSlot(int slot) {
    m_covered[slot] = true;
    ZyButton* button = m_slots[slot];
    if (!button) return;
    if (m_style == kZyEvolutionPage) {
        button->setColor(kGrey);
        return;
    }
    // Keeps a second call from stacking another cover, of which resetSlot would remove just one.
    if (button->getChildByTag(kCoverTag)) return;
    ZySprite* cover = zygrowth::picture(kCoverPicture);
    if (!cover) return;
    cover->setScaleX(1.05f);
    cover->setOpacity(250);
    cover->setColor(engine::Color3(0, 0, 0));
    const engine::Sprite* image = button->getCurrentImage();
    if (image) cover->setPosition(image->getPosition());
    button->addChild(cover, kCoverZOrder, kCoverTag);
}

// Counts the cards of this id that are owned but not free to use up: those in the attack team plus
// the card being evolved. The latter is added only when it is outside the team, since otherwise
// the team count includes it. Two in the team and the evolving card outside it give 3.
int ZyEvolutionNode::unavailableCount(int confId) const {
    ZyPlayerData* p = player();
    if (!p) return 0;
    int count = p->petIndexNumInAttackTeam(confId);
    // The card being evolved is never its own material.
    if (m_current && m_current->getPetConfId() == confId && !p->isPetInAttackTeam(m_current))
        ++count;
    return count;
}

// Marks each slot as free, lacking or tied up in the team. Slots asking for the same id share one
// running count, so a single owned card cannot satisfy two of them. With 2 owned and 1
// unavailable, the first slot sees 2 left and stays open; the second sees 1 left against 1
// unavailable and is covered with the in-team mark.
void ZyEvolutionNode::fillMaterialSlots() {
    for (int i = 0; i < kSlots; ++i) resetSlot(i);
    ZyPlayerData* p = player();
    engine::Array* entries = m_record ? m_record->getMaterials() : nullptr;
    const unsigned count = entries ? entries->count() : 0;
    ZY_ASSERT(count <= static_cast<unsigned>(kSlots));
    // Cards still left per id. The loop below takes one away for each slot of that id; a repeated
    // id just sets the same starting number again.
    std::map<int, int> remaining;
    for (unsigned i = 0; i < count; ++i)
        if (ZyEvolveMaterialData* entry = entryAt(entries, i))
            remaining[entry->getMaterialConfId()] =
                p ? p->getSameIDPetNum(entry->getMaterialConfId()) : 0;
    for (int i = 0; i < kSlots; ++i) {
        ZyEvolveMaterialData* entry =
            static_cast<unsigned>(i) < count ? entryAt(entries, i) : nullptr;
        const int ownedTag = kTagFirstSlot + 2 * i + 1;
        // A slot beyond the entries is covered and loses both labels, so it does not look like a
        // material the player lacks.
        if (!entry) {
            coverSlot(i);
            for (int tag : {ownedTag, kTagFirstSlotLabel + i})
                if (engine::Node* label = getLayoutNode(tag)) label->setVisible(false);
            continue;
        }
        const int id = entry->getMaterialConfId();
        if (m_slots[i])
            ZyHeadCellFactory::fixButton(m_slots[i], entry->getPetLooks(), entry->getPetProperty(),
                                         entry->getPetSubProperty(), 0);
        const int owned = p ? p->getSameIDPetNum(id) : 0;
        zygrowth::setText(getLayoutLabel(ownedTag), ZySafeFormat("%d", owned));
        const int left = remaining[id];
        const int unavailable = unavailableCount(id);
        // Nothing left for this slot: it blinks red. With 1 owned and two slots wanting it, the
        // second gets here with 0 left even though its label reads 1.
        if (owned == 0 || left < 1) {
            coverSlot(i);
            zygrowth::blinkRed(getLayoutNode(ownedTag));
            zygrowth::blinkRed(getLayoutNode(kTagFirstSlotLabel + i));
        } else if (unavailable >= 1 && unavailable >= left) {
            coverSlot(i);
            if (engine::Node* mark = getLayoutNode(kTagFirstInTeam + i)) mark->setVisible(true);
        }
        // Lowered for covered slots too; the count may fall below zero, which the test for fewer
        // than 1 still catches.
        remaining[id] = left - 1;
    }
}

// The price is the card's level times the number of entries: level 40 with 3 materials costs 120.
// The product is taken in 64 bits and clamped on the way back to int. Without a card or materials
// it is 0. The label, the coin check and the final deduction all use this one result.
int ZyEvolutionNode::getEvolvePrice() const {
    if (!m_current) return 0;
    const int64_t entries =
        m_record && m_record->getMaterials() ? m_record->getMaterials()->count() : 0;
    return ZyClampToInt(int64_t(m_current->getPetLevel()) * entries);
}

// Adds up the demand per id first, because checking entries one by one would let the same card
// count twice. The owned number must cover the demand plus the unavailable cards: two wanted while
// the evolving card shares the id needs 3 owned. An empty entry list passes.
bool ZyEvolutionNode::hasEnoughMaterials() const {
    ZyPlayerData* p = player();
    engine::Array* entries = m_record ? m_record->getMaterials() : nullptr;
    if (!p || !entries) return false;
    std::map<int, int> wanted;
    for (unsigned i = 0; i < entries->count(); ++i)
        if (ZyEvolveMaterialData* entry = entryAt(entries, i)) ++wanted[entry->getMaterialConfId()];
    for (const auto& w : wanted)
        if (p->getSameIDPetNum(w.first) < w.second + unavailableCount(w.first)) return false;
    return true;
}

// Does nothing until card, record and result card are all known. The state is handed over whether
// true or false, so a repeated call follows changed coins or level. The level part is left out
// unless asked for.
void ZyEvolutionNode::showWarnings(bool withLevel) {
    ZyPlayerData* p = player();
    ZyCardData* evolved = m_record ? m_record->getResultCard() : nullptr;
    if (!p || !m_current || !evolved) return;
    const bool lacking = p->getRoleGil() < getEvolvePrice();
    for (engine::Node* node : {getLayoutNode(kTagCoinWarning), getLayoutNode(kTagPrice)})
        zygrowth::blinkRedWhile(node, lacking);
    if (!withLevel) return;
    const bool low = m_current->getPetLevel() < m_current->getPetMaxLevel();
    for (engine::Node* node : {getLayoutNode(kTagLevelWarning), getLayoutNode(kTagNowMaxLevel)})
        zygrowth::blinkRedWhile(node, low);
}

// Touches.

void ZyEvolutionNode::petHeadCallback(engine::Object* sender) {
    ZyNavigationController* controller = navigation();
    if (!controller) return;
    ZyCardData* card = nullptr;
    if (sender == m_nowHead) {
        card = m_current;
    } else if (sender == m_toHead) {
        card = m_record ? m_record->getResultCard() : nullptr;
        if (card && ResourceManager::sharedInstance()->isPetUnknown(card->getPetLooks())) return;
    }
    if (!card) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, false))
        controller->addChild(detail, zygrowth::kDetailZOrder);
}

// The detail shows a fresh card built from the handbook entry of the material's id, not one from
// the player's bag, so it also works for a material the player does not own. Without a handbook
// entry nothing opens.
void ZyEvolutionNode::oblationPetHeadCallback(engine::Object* sender) {
    int slot = -1;
    for (int i = 0; i < kSlots; ++i)
        if (sender == m_slots[i]) slot = i;
    engine::Array* entries = m_record ? m_record->getMaterials() : nullptr;
    ZyEvolveMaterialData* entry =
        slot >= 0 ? entryAt(entries, static_cast<unsigned>(slot)) : nullptr;
    ZyNavigationController* controller = navigation();
    if (!entry || !controller) return;
    const Json::Value* handBook =
        ZyPetHandBookHelper::sharedInstance()->getPetHandBook(entry->getMaterialConfId());
    if (!handBook) return;
    ZyCardData* card = ZyCardData::createForConfId(entry->getMaterialConfId());
    card->loadData(*handBook);
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, false))
        controller->addChild(detail, zygrowth::kMaterialDetailZOrder);
}

// Picks one real card per entry into m_chosen, which sendEvolution later passes on. It expects the
// checks of startEvolutionCallback to have passed: player, record and material list are used
// without tests.
void ZyEvolutionNode::chooseMaterials() {
    m_chosen->removeAllObjects();
    ZyPlayerData* p = player();
    engine::Array* entries = m_record->getMaterials();
    // The card being evolved counts as taken already.
    engine::RefPtr<engine::Array> taken = engine::Array::create();
    // Chosen cards are added to this list as well, so two entries with the same id get two
    // different cards.
    taken->addObject(m_current);
    for (unsigned i = 0; i < entries->count(); ++i) {
        ZyEvolveMaterialData* entry = entryAt(entries, i);
        if (!entry) continue;
        // Cards in no team first; a card of another team only when no free one is left.
        ZyCardData* card = freeCard(p, entry->getMaterialConfId(), taken);
        if (!card) card = p->getDifferentPetData(entry->getMaterialConfId(), taken);
        // An entry without a card is passed over, so m_chosen can end up shorter than the entry
        // list.
        if (!card) continue;
        m_chosen->addObject(card);
        taken->addObject(card);
    }
}

// The checks run from missing evolution through coins and materials to level, and the first that
// fails gives the only alert. Cards are chosen after all of them have passed. The level is
// required on the screen style alone.
void ZyEvolutionNode::startEvolutionCallback(engine::Object* /*sender*/) {
    ZyPlayerData* p = player();
    if (!ZY_ASSERT(m_current && m_chosen) || !p) return;
    ZyCardData* evolved = m_record ? m_record->getResultCard() : nullptr;
    if (!evolved) return alert(kNoEvolutionText);
    if (ResourceManager::sharedInstance()->isPetUnknown(evolved->getPetLooks())) return;
    // The price worked out from the entries, never the text of a label.
    if (p->getRoleGil() < getEvolvePrice()) return alert(kNoCoinText);
    if (!hasEnoughMaterials()) return alert(kNoMaterialText);
    if (m_style == kZyEvolutionScreen && m_current->getPetLevel() < m_current->getPetMaxLevel())
        return alert(kLevelText);
    chooseMaterials();
    // The request names the card by its id, so a card without one ends here quietly.
    if (!m_current->getPetId()) return;
    // A material from another team leaves a hole there: the player says yes first.
    for (engine::Object* o : *m_chosen) {
        // The first chosen card found in a team is enough to ask, so the player sees one question
        // however many there are. The return leaves the sending to the confirm callback.
        if (!p->isPetInAllAttackTeam(static_cast<ZyCardData*>(o))) continue;
        ZyBattleMenuLayer::showConfirm(disStr(kTeamMaterialText), kConfirmFont, this,
                                       call(&ZyEvolutionNode::teamMaterialConfirmCallback), nullptr,
                                       nullptr, nullptr, nullptr, false, 0, 1);
        return;
    }
    sendEvolution();
}

// Sends the cards picked before the question was shown; m_chosen keeps them until the next
// choosing.
void ZyEvolutionNode::teamMaterialConfirmCallback(engine::Object* /*sender*/) { sendEvolution(); }

void ZyEvolutionNode::sendEvolution() {
    // Checked again because the confirm dialog also leads here. An evolution with no materials
    // passes the earlier checks and stops at the empty list.
    if (!m_current || !m_current->getPetId() || m_chosen->count() == 0) return;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The receiver is registered before the request goes out, so the answer has somewhere to go.
    // The destructor withdraws it again.
    data->setHttpRequetEventCallBack(this, call(&ZyEvolutionNode::evolveSuccessCallback),
                                     ZyDataManager::kEventPetEvolve);
    data->requestPetEvolveData(m_current->getPetId()->getString(), m_chosen, m_extraEvolve);
    if (ZyNavigationController* controller = navigation()) controller->showNetWorkLoading();
}

void ZyEvolutionNode::hideNetWait() {
    if (ZyNavigationController* controller = navigation()) controller->hideNetWorkLoading();
    if (m_owner) m_owner->hideNetWorkLoading();
}

// The answer.

void ZyEvolutionNode::evolveSuccessCallback(engine::Object* object) {
    hideNetWait();
    auto* card = dynamic_cast<ZyCardData*>(object);
    if (!card) return;
    ZY_ASSERT(m_chosen->count() > 0);
    ZyNavigationController* controller = navigation();
    ZyReinforcePetEffect* effect = ZyReinforcePetEffect::createWithNumber(kZyEffectEvolve, 0);
    if (!controller || !effect) return updateEvolvePetData(card);
    // The effect gets an array of its own, so clearing m_chosen for another choice does not empty
    // what it shows.
    engine::RefPtr<engine::Array> heads = engine::Array::createWithArray(m_chosen);
    effect->setOblations(heads);
    effect->setPetBody(m_current);
    effect->setEvolveData(m_record ? m_record->getResultCard() : nullptr);
    effect->setRemoveCallback(this, call(&ZyEvolutionNode::updateEvolvePetData), card);
    if (m_style == kZyEvolutionScreen && zygrowth::windowSize().height < zygrowth::kTallWindow)
        effect->setPositionY(effect->getPositionY() - zygrowth::kLowWindowDrop);
    controller->addChild(effect, zygrowth::kEffectZOrder, zygrowth::kEffectTag);
}

// Fits the equipment named by the evolved card's two slot ids, taking the pieces from the player's
// data. An evolved equipment card has no such slots and is left as it is. The player must hold the
// new card's pieces by id; an id that finds none is skipped.
void ZyEvolutionNode::dressEquipment(ZyCardData* evolved) {
    auto* pet = dynamic_cast<ZyPetData*>(evolved);
    ZyPlayerData* p = player();
    if (!pet || !p) return;
    // The card keeps the sub-element slot the server gave it.
    const int subSlot = pet->getSubPropertySlot();
    for (int slot = 0; slot < 2; ++slot) {
        engine::RefPtr<engine::String> id = pet->getEquipID(slot);
        if (!id || id->length() == 0) continue;
        auto* piece = dynamic_cast<ZyEquipData*>(p->getPetData(id));
        // The piece found must carry the very id asked for, or the slot is skipped.
        if (!piece || !piece->getPetId() || !piece->getPetId()->isEqual(id)) continue;
        ZyPetEquipment::fit(pet, slot, piece, slot == subSlot);
    }
    // Written back after both fits, whatever they did to the value read at the start.
    pet->setSubPropertySlot(subSlot);
}

// Refreshes whichever grids were handed over. The material picker is told of the evolved card
// before its reload, so its grid no longer refers to the old card when it takes its cards from the
// bag again.
void ZyEvolutionNode::reloadGrids(ZyCardData* evolved) {
    if (m_evolvePicker && m_evolvePicker->getPetList())
        m_evolvePicker->getPetList()->reloadPetsList();
    if (m_petList && m_petList->getPetGrid()) m_petList->getPetGrid()->reloadPetsList();
    if (m_materialPicker) {
        m_materialPicker->getPetList()->setUsingPetData(evolved);
        m_materialPicker->getPetList()->reloadPetsList();
    }
}

// Applies the evolution to the player's data and then to the form. The new card takes the old
// one's place in the teams before the old one leaves the bag, and the price is worked out while
// the old card and its record are still set.
void ZyEvolutionNode::updateEvolvePetData(engine::Object* object) {
    auto* evolved = dynamic_cast<ZyCardData*>(object);
    ZyPlayerData* p = player();
    if (!evolved || !p || !m_current) return;
    // These references keep the form and both cards alive to the end, through the bag changes, the
    // replacing of m_current and the grid reloads.
    engine::RefPtr<ZyEvolutionNode> keep(this);
    engine::RefPtr<ZyCardData> old = m_current;
    engine::RefPtr<ZyCardData> card = evolved;
    p->replacePetInAllAttackTeams(old, dynamic_cast<ZyPetData*>(card.get()));
    p->removePet(old);
    p->addNewPet(card);
    dressEquipment(card);
    // The price worked out before the card changes, never read back from its label.
    const int price = getEvolvePrice();
    if (price != 0) {
        // Subtracted in 64 bits and clamped to int: 500 coins less a price of 120 leave 380. The
        // heads are updated afterwards so they show the new sum.
        p->setRoleGil(ZyClampToInt(int64_t(p->getRoleGil()) - price));
        SceneManager::sharedInstance()->updateAllHeadInfo();
    }
    // From here m_current is the evolved card, and the next line drops the record, so
    // getEvolvePrice would no longer give the price just paid.
    setCurrentPetData(card);
    m_record = nullptr;
    // Makes the emptied skill label read "0" instead of "1". With no record, another press on
    // start gives the no-evolution alert until a new one is set.
    m_sameSkill = true;
    clearEvolvedColumn();
    for (int i = 0; i < kSlots; ++i) resetSlot(i);
    ZY_ASSERT(m_chosen->count() >= 1 && m_chosen->count() <= static_cast<unsigned>(kSlots));
    // The used materials leave the bag before the grids reload, since the grids take their cards
    // from it again.
    p->removePets(m_chosen);
    reloadGrids(card);
    if (ZyNavigationController* controller = navigation()) {
        // Opens the evolved card's detail over the form, with returnPetListCallback as its touch
        // callback.
        if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(card, false)) {
            detail->setTouchEventCallback(this, call(&ZyEvolutionNode::returnPetListCallback),
                                          nullptr);
            controller->addChild(detail, zygrowth::kDetailZOrder);
        }
    }
    // Told last, when the bag, coins and grids already show the result; the page style does not
    // report to an origin.
    if (m_style == kZyEvolutionScreen && m_origin) m_origin->evolutionSucceeded();
}

// Pops the top layer of the controller, and does nothing when the form has no controller.
void ZyEvolutionNode::returnPetListCallback(engine::Object* /*sender*/) {
    if (ZyNavigationController* controller = navigation()) controller->popLayer(true);
}
