// The reinforcement screen.
#include "Pets/ZyReinforcePetDetail.h"

#include <algorithm>
#include <vector>

#include "Battle/Skill/ZySkill.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyOpenTutorialTip.h"
#include "Global/UI/ZyStarRarity.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Global/Utils/ZyNumbers.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyGrowthParts.h"
#include "Pets/ZyPetEquipment.h"
#include "Pets/ZyPetExpHelper.h"
#include "Pets/ZyPetInfoDetail.h"
#include "Pets/ZyPetList.h"
#include "Pets/ZyReinforcePetEffect.h"
#include "Pets/ZyReinforcePetOblation.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/effects/ProgressTimer.h"

using zygrowth::disStr;

namespace {
const char* const kLayoutFile = "pet_reinforce_detail_page.ccbi";
const char* const kBarPicture = "experience_bar_color2.png";
const int kAutoSelectCaption = 172;
const int kStartCaption = 173;
const int kRareConfirmText = 175;
const int kNoSkillText = 179;
const int kMaxLevelText = 180;
const int kCanEvolveText = 181;
const int kSkillRiseText = 184;
const int kTipText = 295;
const int kTipId = 2;
const int kPetPlusCapText = 463;
const int kEquipPlusCapText = 464;
const int kSlotGuideText = 521;
const int kStartGuideText = 523;
const int kAfterGuideText = 524;
const int kNoMaterialText = 601;
const int kNoCoinText = 602;
const int kNothingToAddText = 606;
const int kPetPlusCap = 99;
const int kEquipPlusCap = 1;
const float kAlertFont = 30;
const float kCapConfirmFont = 26;
const float kRareConfirmFont = 28;
const engine::Color3 kGainGreen(0, 255, 0);

ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

engine::ObjectSelector call(void (ZyReinforcePetDetail::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}

void alert(int text) { ZyBattleMenuLayer::showAlert(disStr(text), kAlertFont); }

// Fade to 50 in 0.6 s and back in 0.8 s, for ever.
engine::Action* previewBlink() {
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(0.6f, 50), engine::FadeTo::create(0.8f, 255)}));
}

ZyCardData* cardAt(engine::Array* cards, unsigned i) {
    return dynamic_cast<ZyCardData*>(cards->objectAtIndex(i));
}

bool isPureMaterial(const ZyCardData* card) {
    return ZyReinforceMaterialsHelper::sharedInstance()->isReinforceIndex(card->getPetConfId());
}

int percentOf(int64_t part, int64_t whole) {
    return whole == 0 ? 0 : ZyClampToInt(part * 100 / whole);
}

// The same card by pet id, for cards the answer rebuilt.
bool sameCard(const ZyCardData* a, const ZyCardData* b) {
    if (a == b) return true;
    if (!a || !b || !a->getPetId() || !b->getPetId()) return false;
    return a->getPetId()->getString() == b->getPetId()->getString();
}
}  // namespace

ZyReinforcePetDetail* ZyReinforcePetDetail::create() {
    auto* detail = new ZyReinforcePetDetail();
    return engine::finishCreate(detail, detail->init());
}

ZyReinforcePetDetail::~ZyReinforcePetDetail() {
    if (m_root) m_root->removeFromParent();
    // The grid of the materials offers equipment for an equipment target only while this is open.
    ZyDataManager* data = engine::Singleton<ZyDataManager>::peek();
    ZyPlayerData* p = data ? data->getPlayerData() : nullptr;
    if (p && m_target && p->getReinforceTarget() == m_target.get()) p->setReinforceTarget(nullptr);
}

bool ZyReinforcePetDetail::init() {
    if (!ZyLayer::init()) return false;
    m_materials = engine::Array::create();
    m_root = ZyEffectManager::GET_CCBI_Node(kLayoutFile);
    if (!m_root) {
        // Without its layout the screen still goes back; it shows nothing.
        engine::log("ZyReinforcePetDetail: cannot read %s", kLayoutFile);
        m_root = engine::Node::create();
    }
    addChild(m_root);
    bindLayout();

    m_picker = ZyReinforcePetOblation::createWithReinforingPetData(nullptr);
    if (m_picker) {
        m_picker->setTrueButtonCallback(
            this, call(&ZyReinforcePetDetail::oblationListTrueButtonCallback));
        m_picker->setReselectButtonCallback(this, call(&ZyReinforcePetDetail::reselectCallback));
    }
    m_stars = ZyStarRarity::create();
    if (m_stars) {
        m_stars->setPosition(engine::Point(158, 576));
        m_stars->setVisible(false);
        m_root->addChild(m_stars, 2);
    }
    resetSlots();
    const float H = zygrowth::windowSize().height;
    m_root->setPosition(ZyGetScreenPoint(0, (H - 960) / 2 + 50, kZyAlignmentBottomLeft));
    makeGainLabels();
    showTutorialOnBuild();
    return true;
}

void ZyReinforcePetDetail::bindLayout() {
    m_head = zygrowth::child<ZyButton>(m_root, kTagHead);
    if (m_head) m_head->setTouchEventCallBack(this, call(&ZyReinforcePetDetail::petHeadCallback));
    for (int i = 0; i < kSlots; ++i) {
        m_slots[i] = zygrowth::child<ZyButton>(m_root, kTagFirstSlot + 2 * i);
        m_slotExp[i] = zygrowth::child<ZyLabel>(m_root, kTagFirstSlot + 2 * i + 1);
        if (m_slots[i])
            m_slots[i]->setTouchEventCallBack(this,
                                              call(&ZyReinforcePetDetail::addOblationCallback));
    }
    m_autoSelect = zygrowth::child<ZyButton>(m_root, kTagAutoSelect);
    zygrowth::dressWideButton(m_autoSelect, kAutoSelectCaption, false);
    if (m_autoSelect)
        m_autoSelect->setTouchEventCallBack(this,
                                            call(&ZyReinforcePetDetail::addAutoOblationCallback));
    m_start = zygrowth::child<ZyButton>(m_root, kTagStart);
    zygrowth::dressWideButton(m_start, kStartCaption, false);
    if (m_start)
        m_start->setTouchEventCallBack(this, call(&ZyReinforcePetDetail::startReinforceCallback));
    if (ZyLabel* level = getLayoutLabel(kTagLevel)) level->setFontName(zygrowth::kTextFont);
    if (ZyLabel* need = getLayoutLabel(kTagLevelUpNeed))
        need->setPositionX(need->getPositionX() + 25);
    if (ZyLabel* hidden = getLayoutLabel(kTagHidden)) hidden->setVisible(false);

    // The bar fills from the left over the placeholder; its frame lies above it.
    engine::Node* place = getLayoutNode(kTagBarPlace);
    ZySprite* fill = zygrowth::picture(kBarPicture);
    m_expBar = engine::ProgressTimer::create(fill ? fill : ZySprite::create());
    if (m_expBar) {
        m_expBar->setType(engine::ProgressTimerType::Bar);
        m_expBar->setMidpoint(engine::Point(0, 0.5f));
        m_expBar->setBarChangeRate(engine::Point(1, 0));
        m_expBar->setPercentage(55);
        m_expBar->setAnchorPoint(engine::Point(0.5f, 0.5f));
        if (place) m_expBar->setPosition(place->getPosition() + engine::Point(2, -3));
        m_root->addChild(m_expBar, 1);
    }
    if (place) place->setVisible(false);
    if (engine::Node* frame = getLayoutNode(kTagBarFrame)) m_root->reorderChild(frame, 2);
}

void ZyReinforcePetDetail::makeGainLabels() {
    const char* const placeholders[kGains] = {"+200", "+19", "+8", "+1"};
    const int beside[kGains] = {kTagHP, kTagAttack, kTagRecovery, kTagLevel};
    for (int g = 0; g < kGains; ++g) {
        ZyLabel* label = ZyLabel::create(placeholders[g], zygrowth::kTextFont, 18);
        label->setColor(kGainGreen);
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setHorizontalAlignment(engine::TextAlignment::Left);
        const engine::Node* stat = getLayoutNode(beside[g]);
        const engine::Point at = stat ? stat->getPosition() : engine::Point();
        label->setPosition(at + engine::Point(g == kGainLevel ? 95 : 75, 0));
        label->setVisible(false);
        m_root->addChild(label, 3);
        m_gains[g] = label;
    }
}

void ZyReinforcePetDetail::showTutorialOnBuild() {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (!tutorial->isTutorialRunning()) return;
    if (tutorial->getCurrentStep() == 404) {
        tutorial->completeCurrentStep();
        zygrowth::removeGuide();
    }
    if (tutorial->getCurrentStep() == 405)
        zygrowth::addGuide(150, 45, ZyGetScreenPoint(120, -295, kZyAlignmentLeft), kSlotGuideText);
}

engine::Node* ZyReinforcePetDetail::getLayoutNode(int tag) const {
    return m_root ? m_root->getChildByTag(tag) : nullptr;
}

ZyLabel* ZyReinforcePetDetail::getLayoutLabel(int tag) const {
    return dynamic_cast<ZyLabel*>(getLayoutNode(tag));
}

ZyButton* ZyReinforcePetDetail::getSlotButton(int slot) const {
    return slot >= 0 && slot < kSlots ? m_slots[slot] : nullptr;
}

ZyLabel* ZyReinforcePetDetail::getSlotExpLabel(int slot) const {
    return slot >= 0 && slot < kSlots ? m_slotExp[slot] : nullptr;
}

ZyLabel* ZyReinforcePetDetail::getGainLabel(int gain) const {
    return gain >= 0 && gain < kGains ? m_gains[gain] : nullptr;
}

void ZyReinforcePetDetail::setReinforcePetList(ZyPetList* list) { m_list = list; }

// The rules.

int ZyReinforcePetDetail::getOblationExp(const ZyCardData* material, const ZyCardData* target) {
    if (!material) return 0;
    const int64_t exp = int64_t(material->getStrongerExperAll()) * material->getPetLevel();
    if (target && material->getPetProperty() == target->getPetProperty())
        return ZyClampToInt(static_cast<int64_t>(static_cast<double>(exp) * 1.5));
    return ZyClampToInt(exp);
}

int ZyReinforcePetDetail::getReinforceCost(const ZyCardData* target, engine::Array* materials) {
    if (!target || !materials) return 0;
    const int64_t count = materials->count();
    int64_t plus = 0;
    for (engine::Object* o : *materials)
        if (auto* card = dynamic_cast<ZyCardData*>(o)) plus += card->getPlusSum();
    int64_t cost = int64_t(target->getPetLevel()) * 100 * count;
    if (plus > 0) cost += (target->getPlusSum() + plus) * 1000;
    return ZyClampToInt(cost);
}

int ZyReinforcePetDetail::rarityOfSuccessType(int successType) {
    if (successType == 2) return kZyReinforceBigSuccess;
    if (successType == 1) return kZyReinforceSuperSuccess;
    return kZyReinforceSuccess;
}

// The target.

void ZyReinforcePetDetail::showLevel(ZyLabel* label, int level, int maxLevel) {
    zygrowth::setText(label, level >= maxLevel ? "Lv.Max" : ZySafeFormat("Lv.%d", level));
}

void ZyReinforcePetDetail::showStats(const ZyCardData* card) {
    ZyLabel* hp = getLayoutLabel(kTagHP);
    ZyLabel* atk = getLayoutLabel(kTagAttack);
    ZyLabel* rec = getLayoutLabel(kTagRecovery);
    if (auto* equip = dynamic_cast<const ZyEquipData*>(card)) {
        zygrowth::setText(hp, ZySafeFormat("+%d%%", equip->getHpIncrease()));
        zygrowth::setText(atk, ZySafeFormat("+%d%%", equip->getAtkIncrease()));
        zygrowth::setText(rec, ZySafeFormat("+%d%%", equip->getRecoveryIncrease()));
    } else if (auto* pet = dynamic_cast<const ZyPetData*>(card)) {
        zygrowth::setText(hp, ZySafeFormat("%d", pet->getTotalHP()));
        zygrowth::setText(atk, ZySafeFormat("%d", pet->getTotalAtk()));
        zygrowth::setText(rec, ZySafeFormat("%d", pet->getTotalRecovery()));
    } else {
        zygrowth::setText(hp, ZySafeFormat("%d", card->getPetHP()));
        zygrowth::setText(atk, ZySafeFormat("%d", card->getPetAtk()));
        zygrowth::setText(rec, ZySafeFormat("%d", card->getPetRecovery()));
    }
}

float ZyReinforcePetDetail::barShare(const ZyCardData* card, float unset) const {
    const int need = card->getLevelExperience();
    if (need == 0) return unset;
    return static_cast<float>(percentOf(card->getLevelHasExperience(), need));
}

void ZyReinforcePetDetail::showExperience(const ZyCardData* card) {
    const int need = card->getLevelExperience(), has = card->getLevelHasExperience();
    engine::log("Max --> %d , Now --> %d", need, has);
    ZyLabel* label = getLayoutLabel(kTagLevelUpNeed);
    if (card->getPetLevel() >= card->getPetMaxLevel()) {
        if (label) {
            label->setFontName(zygrowth::kTextFont);
            std::string text = disStr(kMaxLevelText);
            if (!card->isPetEvolveTop()) text += disStr(kCanEvolveText);
            label->setString(text);
        }
        if (m_expBar) m_expBar->setPercentage(100);
        return;
    }
    if (label) {
        label->setFontName(zygrowth::kNumberFont);
        label->setString(ZySafeFormat("%d", ZyClampToInt(int64_t(need) - has)));
    }
    if (m_expBar) m_expBar->setPercentage(barShare(card, 0));
}

void ZyReinforcePetDetail::setCurrentPetData(ZyCardData* card) {
    if (!card) return;
    m_target = card;
    if (ZyPlayerData* p = player()) p->setReinforceTarget(card);
    if (m_stars) m_stars->setRarity(card->getPetConfId(), card->getPetStartLev());
    const engine::String* name = card->getPetName();
    zygrowth::setText(getLayoutLabel(kTagName), name ? name->getString() : "");
    if (m_head)
        ZyHeadCellFactory::fixButton(m_head, card->getPetLooks(), card->getPetProperty(),
                                     card->getPetSubProperty(), card->getPlusSum());
    showLevel(getLayoutLabel(kTagLevel), card->getPetLevel(), card->getPetMaxLevel());
    ZyLabel* skillLabel = getLayoutLabel(kTagSkillLevel);
    if (ZySkill* skill = card->getSkill()) {
        m_maxSkillLevel = skill->getSkillLevelMax();
        zygrowth::setText(skillLabel, skill->getSkillLevel() == m_maxSkillLevel
                                          ? std::string("Lv.Max")
                                          : ZySafeFormat("Lv.%d", skill->getSkillLevel()));
    } else {
        m_maxSkillLevel = 0;
        zygrowth::setText(skillLabel, disStr(kNoSkillText));
    }
    showStats(card);
    showExperience(card);
}

// Materials.

void ZyReinforcePetDetail::resetSlots() {
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[i])
            ZyHeadCellFactory::fixButton(m_slots[i], ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
        zygrowth::setText(m_slotExp[i], "0");
    }
    zygrowth::setText(getLayoutLabel(kTagGainedExp), "0");
    zygrowth::setText(getLayoutLabel(kTagCoinCost), "0");
}

void ZyReinforcePetDetail::stopPreview() {
    for (ZyLabel* gain : m_gains) {
        if (!gain) continue;
        gain->stopAllActions();
        gain->setVisible(false);
    }
    if (m_gains[kGainLevel]) m_gains[kGainLevel]->setOpacity(0);
    if (m_expBar) {
        m_expBar->stopAllActions();
        m_expBar->setOpacity(255);
    }
}

void ZyReinforcePetDetail::setOblationData(engine::Array* materials) {
    if (!ZY_ASSERT(m_materials)) return;
    m_materials->removeAllObjects();
    resetSlots();
    const unsigned given = materials ? materials->count() : 0;
    ZY_ASSERT(given <= static_cast<unsigned>(kSlots));
    int64_t totalExp = 0;
    for (unsigned i = 0; i < given && i < static_cast<unsigned>(kSlots); ++i) {
        ZyCardData* card = cardAt(materials, i);
        if (!card) continue;
        const int exp = getOblationExp(card, m_target);
        const int slot = static_cast<int>(m_materials->count());
        if (m_slots[slot])
            ZyHeadCellFactory::fixButton(m_slots[slot], card->getPetLooks(), card->getPetProperty(),
                                         card->getPetSubProperty(), card->getPlusSum());
        zygrowth::setText(m_slotExp[slot], ZySafeFormat("%d", exp));
        m_materials->addObject(card);
        totalExp += exp;
    }
    const int cost = getReinforceCost(m_target, m_materials);
    zygrowth::setText(getLayoutLabel(kTagCoinCost), ZySafeFormat("%d", cost));
    zygrowth::setText(getLayoutLabel(kTagGainedExp), ZySafeFormat("%d", ZyClampToInt(totalExp)));

    stopPreview();
    ZyCardData* target = m_target;
    if (!target) return;
    const int level = target->getPetLevel(), maxLevel = target->getPetMaxLevel();
    if (totalExp <= 0 || level >= maxLevel) {
        // A card at its top level keeps its full bar.
        if (m_expBar && level >= maxLevel)
            m_expBar->setPercentage(100);
        else if (m_expBar && target->getLevelExperience() != 0)
            m_expBar->setPercentage(barShare(target, 0));
        return;
    }
    int newLevel = level, rest = target->getLevelHasExperience();
    ZyPetExpHelper* curves = ZyPetExpHelper::sharedInstance();
    curves->getPreViewPetExp(target->getExpIndex(), newLevel, rest, ZyClampToInt(totalExp));
    if (ZyLabel* gain = m_gains[kGainLevel]) {
        gain->setString(newLevel > maxLevel ? std::string("-> Lv.Max")
                                            : ZySafeFormat("->Lv. %d", newLevel));
        gain->setVisible(true);
        gain->runAction(previewBlink());
    }
    const int need = newLevel == level ? target->getLevelExperience()
                                       : curves->getPetLevelMaxExp(newLevel, target->getExpIndex());
    if (need != -1 && m_expBar) {
        m_expBar->setPercentage(newLevel > maxLevel ? 100.0f
                                                    : static_cast<float>(percentOf(rest, need)));
        m_expBar->runAction(previewBlink());
    }
    const int shown = std::min(newLevel, maxLevel);
    const int gains[] = {target->getPetHP(shown) - target->getPetHP(level),
                         target->getPetAtk(shown) - target->getPetAtk(level),
                         target->getPetRecovery(shown) - target->getPetRecovery(level)};
    for (int g = kGainHP; g <= kGainRecovery; ++g) {
        ZyLabel* gain = m_gains[g];
        if (!gain) continue;
        gain->setString(ZySafeFormat("+%d", gains[g]));
        gain->setVisible(true);
        gain->runAction(previewBlink());
    }
}

void ZyReinforcePetDetail::showTips() {
    ZyCardData* target = m_target;
    ZyPlayerData* p = player();
    if (!target || !p) return;
    // The warning asks the same coins as the start does, plus points included.
    const bool lacking = p->getRoleGil() < getReinforceCost(target, m_materials);
    for (engine::Node* node : {getLayoutNode(kTagCoinCost), getLayoutNode(kTagCoinWarning)})
        zygrowth::blinkRedWhile(node, lacking);
    if (engine::Node* block = getLayoutNode(kTagExpBlock))
        block->setVisible(target->getPetLevel() < target->getPetMaxLevel());
    if (engine::Node* hidden = getLayoutNode(kTagHidden)) hidden->setVisible(false);
}

// Touches.

void ZyReinforcePetDetail::petHeadCallback(engine::Object* /*sender*/) {
    if (!ZY_ASSERT(m_target)) return;
    ZyNavigationController* controller = getNavigationController();
    if (!controller) return;
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(m_target, false))
        controller->addChild(detail, zygrowth::kDetailZOrder);
}

void ZyReinforcePetDetail::addOblationCallback(engine::Object* /*sender*/) {
    if (m_animating || !m_target || !m_picker) return;
    ZyNavigationController* controller = getNavigationController();
    if (!controller) return;
    m_picker->getPetList()->setUsingPetData(m_target);
    controller->pushLayer(m_picker, kZyAnimationHorizontal, zygrowth::kPushZOrder);
}

void ZyReinforcePetDetail::oblationListTrueButtonCallback(engine::Object* /*sender*/) {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning()) {
        if (tutorial->getCurrentStep() == 407) {
            tutorial->completeCurrentStep();
            zygrowth::removeGuide();
        }
        if (tutorial->getCurrentStep() == 408)
            zygrowth::addGuide(150, 45, ZyGetScreenPoint(365, -295, kZyAlignmentLeft),
                               kStartGuideText);
    }
    engine::RefPtr<engine::Array> chosen = engine::Array::create();
    if (m_picker && m_picker->getPetList()->getSelectedPets())
        chosen->addObjectsFromArray(m_picker->getPetList()->getSelectedPets());
    setOblationData(chosen);
    if (ZyNavigationController* controller = getNavigationController()) controller->popLayer(true);
    showTips();
}

void ZyReinforcePetDetail::reselectCallback(engine::Object* /*sender*/) {}

void ZyReinforcePetDetail::addAutoOblationCallback(engine::Object* /*sender*/) {
    ZyPlayerData* p = player();
    if (!p || !m_target || m_materials->count() >= static_cast<unsigned>(kSlots)) return;
    engine::RefPtr<engine::Array> chosen = engine::Array::create();
    chosen->addObjectsFromArray(m_materials);
    const unsigned before = chosen->count();
    for (engine::Object* o : *p->getPetsBag()) {
        if (chosen->count() >= static_cast<unsigned>(kSlots)) break;
        auto* card = dynamic_cast<ZyPetData*>(o);
        if (!card || card->isEquipCard() || !isPureMaterial(card)) continue;
        if (sameCard(card, m_target) || p->isPetInAllAttackTeam(card)) continue;
        if (chosen->containsObject(card)) continue;
        chosen->addObject(card);
    }
    const bool added = chosen->count() > before;
    setOblationData(chosen);
    showTips();
    if (!added) alert(kNothingToAddText);
}

bool ZyReinforcePetDetail::hasRareOblation() const {
    for (engine::Object* o : *m_materials) {
        auto* card = dynamic_cast<ZyCardData*>(o);
        if (card && card->getPetStartLev() > 2 && !isPureMaterial(card)) return true;
    }
    return false;
}

bool ZyReinforcePetDetail::isOverPlusCap() const {
    int64_t hp = m_target->getHpPlus(), atk = m_target->getAtkPlus(),
            rec = m_target->getRecoveryPlus();
    for (engine::Object* o : *m_materials) {
        auto* card = dynamic_cast<ZyCardData*>(o);
        if (!card) continue;
        hp += card->getHpPlus();
        atk += card->getAtkPlus();
        rec += card->getRecoveryPlus();
    }
    const int64_t cap = m_target->isEquipCard() ? kEquipPlusCap : kPetPlusCap;
    return hp > cap || atk > cap || rec > cap;
}

void ZyReinforcePetDetail::startReinforceCallback(engine::Object* /*sender*/) {
    if (m_animating) return;
    ZyPlayerData* p = player();
    if (!ZY_ASSERT(m_target && m_materials) || !p) return;
    if (m_materials->count() == 0) return alert(kNoMaterialText);
    // The price worked out from the materials, never the text of a label.
    if (p->getRoleGil() < getReinforceCost(m_target, m_materials)) return alert(kNoCoinText);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning() && tutorial->getCurrentStep() == 408) {
        tutorial->completeCurrentStep();
        zygrowth::removeGuide();
    }
    const bool rare = hasRareOblation();
    if (isOverPlusCap()) {
        const int text = m_target->isEquipCard() ? kEquipPlusCapText : kPetPlusCapText;
        ZyBattleMenuLayer::showConfirm(disStr(text), kCapConfirmFont, this,
                                       call(rare ? &ZyReinforcePetDetail::confirmRarityCallback
                                                 : &ZyReinforcePetDetail::sellConfirmCallback),
                                       nullptr, nullptr, nullptr, nullptr, false, 0, 1);
    } else if (rare) {
        confirmRarityCallback(nullptr);
    } else {
        sendReinforce();
    }
}

void ZyReinforcePetDetail::confirmRarityCallback(engine::Object* /*sender*/) {
    ZyBattleMenuLayer::showConfirm(disStr(kRareConfirmText), kRareConfirmFont, this,
                                   call(&ZyReinforcePetDetail::sellConfirmCallback), nullptr,
                                   nullptr, nullptr, nullptr, false, 0, 1);
}

void ZyReinforcePetDetail::sellConfirmCallback(engine::Object* /*sender*/) { sendReinforce(); }

void ZyReinforcePetDetail::sendReinforce() {
    if (!m_target || !m_target->getPetId()) return;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->setHttpRequetEventCallBack(this, call(&ZyReinforcePetDetail::reinforceSuccessCallback),
                                     ZyDataManager::kEventPetReinforce);
    data->requestPetReinforceData(m_target->getPetId()->getString(), m_materials);
    if (ZyNavigationController* controller = getNavigationController())
        controller->showNetWorkLoading();
    else
        showNetWorkLoading();
}

void ZyReinforcePetDetail::hideNetWait() {
    if (ZyNavigationController* controller = getNavigationController())
        controller->hideNetWorkLoading();
    hideNetWorkLoading();
}

// The answer.

void ZyReinforcePetDetail::reinforceSuccessCallback(engine::Object* object) {
    stopPreview();
    hideNetWait();
    auto* answer = dynamic_cast<ZyReinforceSuccessData*>(object);
    if (!answer || !answer->getCard()) return;
    ZyNavigationController* controller = getNavigationController();
    ZyReinforcePetEffect* effect = ZyReinforcePetEffect::create(
        kZyEffectReinforce,
        static_cast<ZyReinforceResultRarity>(rarityOfSuccessType(answer->getSuccessType())));
    if (!controller || !effect) return updataCurrentPetDataCallback(answer);
    engine::RefPtr<engine::Array> heads = engine::Array::create();
    heads->addObjectsFromArray(m_materials);
    effect->setOblations(heads);
    effect->setPetBody(m_target);
    if (zygrowth::windowSize().height < zygrowth::kTallWindow)
        effect->setPositionY(effect->getPositionY() - zygrowth::kLowWindowDrop);
    effect->setRemoveCallback(this, call(&ZyReinforcePetDetail::updataCurrentPetDataCallback),
                              answer);
    controller->addChild(effect, zygrowth::kEffectZOrder, zygrowth::kEffectTag);
}

void ZyReinforcePetDetail::followEquipment(ZyCardData* old, ZyCardData* reinforced) {
    auto* oldEquip = dynamic_cast<ZyEquipData*>(old);
    auto* newEquip = dynamic_cast<ZyEquipData*>(reinforced);
    if (oldEquip && newEquip) {
        ZyPetData* wearer = oldEquip->getWearer();
        if (!wearer) return;
        for (int slot = 0; slot < 2; ++slot) {
            if (wearer->getEquipData(slot) != oldEquip) continue;
            const int subSlot = wearer->getSubPropertySlot();
            ZyPetEquipment::fit(wearer, slot, newEquip, subSlot == slot);
            wearer->setSubPropertySlot(subSlot);
            return;
        }
        return;
    }
    auto* oldPet = dynamic_cast<ZyPetData*>(old);
    auto* newPet = dynamic_cast<ZyPetData*>(reinforced);
    if (!oldPet || !newPet) return;
    const int subSlot = oldPet->getSubPropertySlot();
    for (int slot = 0; slot < 2; ++slot) {
        engine::RefPtr<ZyEquipData> piece = oldPet->getEquipData(slot);
        ZyPetEquipment::fit(newPet, slot, piece, subSlot == slot);
    }
    newPet->setSubPropertySlot(subSlot);
}

void ZyReinforcePetDetail::updataCurrentPetDataCallback(engine::Object* object) {
    auto* answer = dynamic_cast<ZyReinforceSuccessData*>(object);
    ZyPlayerData* p = player();
    if (!answer || !answer->getCard() || !p) return;
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning()) {
        if (tutorial->getCurrentStep() == 409) tutorial->completeCurrentStep();
        if (tutorial->getCurrentStep() == 410) {
            zygrowth::addGuide(100, 100, engine::Point(zygrowth::windowSize().width / 2 - 315, 0),
                               kAfterGuideText);
            tutorial->completeCurrentStep();
        }
    }
    m_answer = answer;
    engine::RefPtr<ZyCardData> old = m_target;
    ZyCardData* reinforced = answer->getCard();
    p->replacePetInAllAttackTeams(old, dynamic_cast<ZyPetData*>(reinforced));
    followEquipment(old, reinforced);
    p->removePet(old);
    p->addNewPet(reinforced);
    startExpBarAnimation(old, reinforced);
    setSkipButton(true);

    resetSlots();
    p->removePets(m_materials);
    m_materials->removeAllObjects();
    if (m_picker) {
        m_picker->getPetList()->setUsingPetData(reinforced);
        m_picker->resetListDownBar();
        m_picker->clearOblationListSelectedPets();
        m_picker->getPetList()->reloadPetsList();
    }
    if (m_list && m_list->getPetGrid()) m_list->getPetGrid()->reloadPetsList();
    showTips();
}

void ZyReinforcePetDetail::setSkipButton(bool shown) {
    ZyNavigationController* controller = getNavigationController();
    ZyBottomBorder* bar = controller ? controller->getBottomBorder() : nullptr;
    if (!bar) return;
    bar->setFuncButtonTitleVisible(shown);
    if (shown)
        bar->setFuncButtonCallBack(this, call(&ZyReinforcePetDetail::ignoreExpBarMenuCallBack),
                                   nullptr);
}

void ZyReinforcePetDetail::startExpBarAnimation(ZyCardData* old, ZyCardData* reinforced) {
    const int from = old->getPetLevel(), to = reinforced->getPetLevel();
    const int maxLevel = reinforced->getPetMaxLevel();
    const bool atMax = to >= maxLevel;
    const int levels = std::max(0, (atMax ? maxLevel : to) - from);
    m_animating = true;
    std::vector<engine::IntervalAction*> steps;
    for (int level = from + 1; level <= from + levels; ++level) {
        engine::Integer* reached = engine::Integer::create(level);
        steps.push_back(engine::ProgressTo::create(0.4f, 100));
        steps.push_back(
            engine::CallFunction::create(this, call(&ZyReinforcePetDetail::showIncrease), reached));
        steps.push_back(engine::Delay::create(1.1f));
        steps.push_back(
            engine::CallFunction::create(this, call(&ZyReinforcePetDetail::expBarToZero), reached));
    }
    if (!atMax) steps.push_back(engine::ProgressTo::create(0.4f, barShare(reinforced, 0)));
    steps.push_back(engine::CallFunction::create(
        this, call(&ZyReinforcePetDetail::expBarAnimationDoneSetUpCurrentPetData), reinforced));
    if (m_expBar)
        m_expBar->runAction(engine::Sequence::create(steps));
    else
        runAction(engine::Sequence::create(steps));
}

void ZyReinforcePetDetail::showIncrease(engine::Object* object) {
    auto* reached = dynamic_cast<engine::Integer*>(object);
    ZyCardData* card = m_answer ? m_answer->getCard() : nullptr;
    if (!reached || !card) return;
    const int level = reached->getValue();
    const int gains[] = {card->getPetHP(level) - card->getPetHP(level - 1),
                         card->getPetAtk(level) - card->getPetAtk(level - 1),
                         card->getPetRecovery(level) - card->getPetRecovery(level - 1)};
    for (int g = 0; g < kGains; ++g) {
        ZyLabel* gain = m_gains[g];
        if (!gain) continue;
        gain->stopAllActions();
        gain->setString(g == kGainLevel ? std::string("+1") : ZySafeFormat("+%d", gains[g]));
        gain->setVisible(true);
        gain->setOpacity(0);
        gain->runAction(engine::FadeIn::create(0.3f));
    }
}

void ZyReinforcePetDetail::expBarToZero(engine::Object* object) {
    auto* reached = dynamic_cast<engine::Integer*>(object);
    ZyCardData* card = m_answer ? m_answer->getCard() : nullptr;
    if (!reached || !card) return;
    const int level = reached->getValue();
    if (m_expBar) m_expBar->setPercentage(0);
    showLevel(getLayoutLabel(kTagLevel), level, card->getPetMaxLevel());
    zygrowth::setText(getLayoutLabel(kTagHP), ZySafeFormat("%d", card->getPetHP(level)));
    zygrowth::setText(getLayoutLabel(kTagAttack), ZySafeFormat("%d", card->getPetAtk(level)));
    zygrowth::setText(getLayoutLabel(kTagRecovery),
                      ZySafeFormat("%d", card->getPetRecovery(level)));
    for (ZyLabel* gain : m_gains)
        if (gain) gain->runAction(engine::FadeOut::create(0.3f));
}

void ZyReinforcePetDetail::expBarAnimationDoneSetUpCurrentPetData(engine::Object* object) {
    auto* card = dynamic_cast<ZyCardData*>(object);
    if (card) finishResult(card);
}

void ZyReinforcePetDetail::finishResult(ZyCardData* reinforced) {
    engine::RefPtr<ZyCardData> card = reinforced;
    setSkipButton(false);
    setCurrentPetData(card);
    m_animating = false;
    if (card->getPetLevel() >= card->getPetMaxLevel())
        if (engine::Node* block = getLayoutNode(kTagExpBlock)) block->setVisible(false);
    if (m_answer && m_answer->getSkillLevelUp() != 0) showSkillLevelUp();
    m_answer = nullptr;
}

void ZyReinforcePetDetail::ignoreExpBarMenuCallBack(engine::Object* /*sender*/) {
    if (!m_animating || !m_answer || !m_answer->getCard()) return;
    engine::RefPtr<ZyCardData> card = m_answer->getCard();
    if (m_expBar) {
        m_expBar->stopAllActions();
        m_expBar->setPercentage(card->getPetLevel() >= card->getPetMaxLevel() ? 100.0f
                                                                              : barShare(card, 0));
    }
    for (ZyLabel* gain : m_gains) {
        if (!gain) continue;
        gain->stopAllActions();
        gain->setVisible(false);
    }
    showLevel(getLayoutLabel(kTagLevel), card->getPetLevel(), card->getPetMaxLevel());
    finishResult(card);
}

void ZyReinforcePetDetail::showSkillLevelUp() {
    ZyCardData* card = m_answer ? m_answer->getCard() : nullptr;
    if (!card) return;
    // The card's own skill level; an answer without a skill object says only the new level.
    const ZySkill* skill = card->getSkill();
    const int level = skill ? skill->getSkillLevel() : m_answer->getSkillLevelUp();
    if (m_skillRise) m_skillRise->removeFromParent();
    m_skillRise = ZyLabel::create(ZyFormatDisStr(kSkillRiseText, level), zygrowth::kTextFont, 30);
    m_skillRise->setPosition(ZyGetScreenPoint(0, 13, kZyAlignmentCenter));
    m_skillRise->setScale(2);
    m_skillRise->runAction(
        engine::Sequence::create({engine::ScaleTo::create(1.0f, 1.0f), engine::Delay::create(1.0f),
                                  engine::FadeOut::create(1.0f)}));
    addChild(m_skillRise, 10);
}

// The screen.

void ZyReinforcePetDetail::onEnter() {
    ZyLayer::onEnter();
    if (ZyNavigationController* controller = getNavigationController()) {
        setNavigationTitle(disStr(kTitle));
        if (ZyBottomBorder* bar = controller->getBottomBorder()) {
            bar->setFuncButtonCallBack(this, nullptr, nullptr);
            bar->setFuncButtonTitle(disStr(kSkipCaption));
            bar->setFuncButtonTitleVisible(false);
        }
    }
    ZyDataManager::sharedInstance()->setClientNoticeData(disStr(kNotice));
    showTips();
    ZyPlayerData* p = player();
    if (p && p->getFreshmanToReinforce()) {
        if (ZyOpenTutorialTip* tip = ZyOpenTutorialTip::create(disStr(kTipText), kTipId))
            SceneManager::sharedInstance()->addSubLayer(tip, zygrowth::kTipZOrder, -1);
        p->setFreshmanToReinforce(false);
    }
}

void ZyReinforcePetDetail::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}
