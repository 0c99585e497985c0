// The card detail layer.
#include "Pets/ZyPetInfoDetail.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "Battle/Skill/ZySkill.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyOpenTutorialTip.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyStarRarity.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/Utils/JsonFields.h"
#include "Global/Utils/JsonReaders.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyPenetrateCellMgr.h"
#include "Pets/ZyPetEquipment.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetSortPop.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace {
const char* const kLayoutFile = "pet_info_detail.ccbi";
const char* const kTextFont = "JLinXin.ttf";
const char* const kUnknownBody = "pet000.png";
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kBonusYellow(254, 251, 0);
const int kSlotPriorityOffset = 200;
// A read-only card's slot buttons get this offset in buildSlots, together with a null target and
// selector; editable ones get kSlotPriorityOffset and a real callback.
const int kLockedSlotPriorityOffset = -10000;
const int kNoActiveSkillText = 147;
const int kNoLeaderSkillText = 148;
const int kMaxLevelText = 149;
const int kEvolvesOnText = 150;
const int kDetailTipText = 297;
const int kDetailTipId = 5;
const int kTipZOrder = 100;
const int kSlotGuideText = 448;
const int kChooserGuideText = 449;
const int kReplaceSubPropertyText = 461;
const int kTouchToGoOnText = 500;
const int kBlinkLabelTag = 1009;
const float kMaxLevelTextDrop = 8;

// Element name colours: water, fire, wood, light, dark.
const engine::Color3 kElementColors[] = {
    {26, 204, 255}, {255, 26, 26}, {0, 223, 58}, {255, 240, 67}, {146, 50, 255}};

// An index outside the table, such as the -1 that setShowSkill uses when there is no card, gives
// white instead of reading past the five colours.
engine::Color3 elementColor(int element) {
    return element >= 0 && element < 5 ? kElementColors[element] : kWhite;
}

// The image file, or an empty sprite, so that the layer is always whole.
ZySprite* picture(const std::string& name) {
    // Callers use the result at once, setting its anchor, scale or position without a null test,
    // so a picture that cannot be loaded must still yield a sprite.
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}

// Form 1 turns 70 into "+70", form 2 turns 15 into "+15%", and other forms give the bare number.
// The setters for health, attack and recovery pass their form argument straight through to here.
std::string formNumber(int value, int form) {
    switch (form) {
    case 1: return ZySafeFormat("+%d", value);
    case 2: return ZySafeFormat("+%d%%", value);
    default: return ZySafeFormat("%d", value);
    }
}

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }

ZyLayer* currentScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }

// The guide hangs on the running screen, not on this layer, because addGuide puts it there; it
// therefore has to be taken away explicitly and does not go when the layer does.
void removeGuide() {
    if (ZyLayer* screen = currentScreen()) screen->removeChildByTag(ZyPetInfoDetail::kGuideTag);
}

// The tutorial's highlight on the current screen under the guide tag.
ZyGuideMaskLayer* addGuide(float w, float h, const engine::Point& at, int arrow, int text,
                           bool holeCompletesStep) {
    ZyLayer* screen = currentScreen();
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!screen || !mask) return nullptr;
    mask->setHoleCompletesStep(holeCompletesStep);
    // A text id of 0 means a guide without words, for which the mask is given a null pointer.
    // Otherwise the pointer belongs to this local string, which has to outlive the call below.
    const std::string words = text > 0 ? CGameData::sharedInstance()->GetDisStr(text) : "";
    mask->onSetSpriteAndPosition(w, h, at, arrow, text > 0 ? words.c_str() : nullptr,
                                 kZyMaskFrameCircle);
    // The former guide goes only now, when both the screen and the new mask are known to exist, so
    // a failed creation leaves the old one standing. Removing it first also keeps two guides from
    // sharing the tag.
    screen->removeChildByTag(ZyPetInfoDetail::kGuideTag);
    screen->addChild(mask, ZyPetInfoDetail::kGuideZOrder, ZyPetInfoDetail::kGuideTag);
    return mask;
}

// "Touch to continue", fading in and out for ever.
ZyLabel* blinkingLabel() {
    ZyLabel* label =
        ZyLabel::create(CGameData::sharedInstance()->GetDisStr(kTouchToGoOnText), kTextFont, 38);
    label->setColor(engine::Color3(255, 210, 0));
    label->setPosition(ZyGetScreenPoint(0, 50, kZyAlignmentBottom));
    // One round lasts 1.4 seconds: half a second in, 0.4 held, half a second out.
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.5f), engine::Delay::create(0.4f),
                                  engine::FadeOut::create(0.5f)})));
    return label;
}

// The width taken for the first type's name when a second type follows it.
float typeNameWidth(int type) {
    // These are fixed widths, not measured ones. setPetType starts the slash 3 units after them,
    // so a first type of 6 puts it 108 to the right of where the name begins. Types outside 0 to 9
    // reserve no room at all.
    if ((type >= 0 && type <= 4) || type == 7) return 55;
    if (type == 5) return 80;
    if (type == 6) return 105;
    if (type == 8 || type == 9) return 30;
    return 0;
}

ZyNavigationController* currentController() {
    // The running screen may be the navigation controller itself or a layer that belongs to one.
    // With no running screen the result is null, so callers have to test it.
    ZyLayer* root = currentScreen();
    if (auto* controller = dynamic_cast<ZyNavigationController*>(root)) return controller;
    return root ? root->getNavigationController() : nullptr;
}

// A handbook entry's "pet_profer": two digits are the main and sub element plus one each.
void decodeProfer(int profer, int& mainElement, int& subElement) {
    // For example, 25 gives main element 1 and sub element 4, while 3 gives main element 2 and no
    // sub element. An element that is absent comes out as -1, as with 20, which gives 1 and -1.
    if (profer > 9) {
        mainElement = profer / 10 - 1;
        subElement = profer % 10 - 1;
    } else {
        mainElement = profer - 1;
        subElement = -1;
    }
}

engine::TickSelector tick(void (ZyPetInfoDetail::*f)(float)) {
    return engine::selector<engine::TickSelector>(f);
}

engine::ObjectSelector call(void (ZyPetInfoDetail::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}
}  // namespace

ZyPetInfoDetail* ZyPetInfoDetail::create(ZyCardData* card, bool editable) {
    auto* detail = new ZyPetInfoDetail();
    return engine::finishCreate(detail, detail->initWithCard(card, editable));
}

ZyPetInfoDetail::~ZyPetInfoDetail() {
    // The chooser's grid and the bottom bar hold callbacks to this layer. They are cleared before
    // the object goes, or a later tap would call into freed memory.
    forgetChooser();
    // The flag is set when _equipSelected registers the observer and cleared in onExit, so this
    // branch serves a layer destroyed while still registered.
    if (m_observing) {
        if (engine::NotificationCenter* center =
                engine::Singleton<engine::NotificationCenter>::peek())
            center->removeAllObservers(this);
    }
    if (m_root) m_root->removeFromParent();
}

bool ZyPetInfoDetail::initWithCard(ZyCardData* card, bool editable) {
    if (!ZyLayer::init() || !card) return false;
    // The card has to be stored before anything is built: buildSlots and buildExclusives read it
    // through m_card and pet(), not through the parameter.
    m_card = card;
    m_editable = editable;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    const float H = windowSize().height;

    m_root = ZyEffectManager::GET_CCBI_Node(kLayoutFile);
    if (!m_root) {
        // Without its layout the layer still closes on a tap; its fields stay empty.
        engine::log("ZyPetInfoDetail: cannot read %s", kLayoutFile);
        m_root = engine::Node::create();
    }
    addChild(m_root, 1, kRootTag);
    if (ZyLabel* need = label(kTagExpNeeded)) {
        need->setAnchorPoint(engine::Point(0, 0.5f));
        need->setHorizontalAlignment(engine::TextAlignment::Left);
        // showExperience moves this label and changes its font when the pet is at its top level.
        // The layout's own values are kept here so that it can put them back for a pet that still
        // has levels to gain.
        m_expNeededAt = need->getPosition();
        m_expNeededFont = need->getFontName();
    }
    m_headSprite = dynamic_cast<ZySprite*>(getLayoutNode(kTagHead));
    if (engine::Node* element = getLayoutNode(kTagElement)) element->setVisible(false);
    if (engine::Node* base = getLayoutNode(kTagShortTagsBase)) base->setScale(1.01f);
    const engine::Node* number = getLayoutNode(kTagNumber);
    // Read before the loop below moves the number label down by 40. The stars are placed 39 below
    // this original height, which puts them about level with the label's new position.
    const float numberLayoutY = number ? number->getPositionY() : 0;
    for (int tag : {kTagNumber, kTagName}) {
        if (ZyLabel* l = label(tag)) {
            l->setPosition(l->getPosition() + engine::Point(18, -40));
            l->setAnchorPoint(engine::Point(0, 0.5f));
            l->setHorizontalAlignment(engine::TextAlignment::Left);
            l->setZOrder(2);
        }
    }
    if (ZyLabel* typeName = label(kTagTypeName)) {
        typeName->setFontName(kTextFont);
        typeName->setColor(kWhite);
        typeName->setZOrder(2);
    }
    // The height grows with the screen while the second term shrinks. At 960 it is 390 + 17.6 - 42
    // = 365.6, and at 1136 it is 461.5 + 0 - 42 = 419.5.
    if (auto* body = dynamic_cast<ZySprite*>(getLayoutNode(kTagBody)))
        body->setPosition(engine::Point(0, (H / 960) * 390 + (1136 - H) * 0.1f - 42),
                          kZyAlignmentBottom);
    m_background = picture("petDetail_Bg.png");
    m_background->setAnchorPoint(engine::Point(0, 0));
    m_background->setPosition(engine::Point(0, (H / 960) * 270), kZyAlignmentBottomLeft);
    m_root->addChild(m_background, -1);
    if (engine::Node* frame = getLayoutNode(kTagExpFrame)) {
        m_expBar = engine::ProgressTimer::create(picture("experience_bar_color2.png"));
        if (m_expBar) {
            m_expBar->setType(engine::ProgressTimerType::Bar);
            // The midpoint on the left edge and a change rate in x alone make the bar fill from
            // left to right at its full height.
            m_expBar->setMidpoint(engine::Point(0, 0.5f));
            m_expBar->setBarChangeRate(engine::Point(1, 0));
            m_expBar->setPosition(frame->getPosition() + engine::Point(1, -3));
            // Only a starting value. For a pet, setCurrentPetData at the end of this method leads
            // to showExperience, which sets the real percentage or hides the bar; for equipment
            // the bar is hidden below.
            m_expBar->setPercentage(55);
            m_root->addChild(m_expBar, frame->getZOrder() + 1);
        }
    }
    m_stars = ZyStarRarity::create();
    if (m_stars) {
        m_stars->setPosition(
            engine::Point(m_root->getContentSize().width / 2 - 5, numberLayoutY - 39));
        m_root->addChild(m_stars, 2);
    }

    // The configuration id decides which kind of screen is built. Above the threshold the rows
    // that only make sense for a pet are hidden and the exclusive pets are shown; otherwise the
    // equipment slots are built and the stat cycle starts.
    if (card->getPetConfId() > kEquipConfIdThreshold) {
        for (int tag :
             {kTagExpFrame, kTagExpBack, kTagCost, kTagLevel, kTagMaxLevel, kTagExpNeeded})
            if (engine::Node* n = getLayoutNode(tag)) n->setVisible(false);
        for (int tag = kTagFirstStatCaption; tag <= kTagLastStatCaption; ++tag)
            if (engine::Node* n = getLayoutNode(tag)) n->setVisible(false);
        if (m_expBar) m_expBar->setVisible(false);
        buildExclusives();
    } else {
        buildSlots();
        // Every pet's stats cycle for as long as the layer lives.
        schedule(tick(&ZyPetInfoDetail::switchParameters), kStatSeconds);
    }

    // Screens under 1000 high have a bottom border and everything is moved up to clear it; taller
    // ones get the head bar menu instead. The shifts are relative, so this block must come after
    // the background, body, labels and stars have been given their first positions.
    if (H < 1000) {
        if (ZyBottomBorder* bar = ZyBottomBorder::create()) {
            bar->setPosition(ZyGetScreenPoint(0, 180, kZyAlignmentBottomLeft));
            m_root->addChild(bar, 1);
        }
        m_background->setPositionY(m_background->getPositionY() + 50);
        if (engine::Node* body = getLayoutNode(kTagBody))
            body->setPositionY(body->getPositionY() + 50);
        for (int tag : {kTagNumber, kTagName, kTagTypeName})
            if (engine::Node* n = getLayoutNode(tag)) n->setPositionY(n->getPositionY() + 180);
        if (m_stars) m_stars->setPositionY(m_stars->getPositionY() + 180);
    } else {
        addHeadBarMenu();
    }
    // The tag box and its button must exist before the card is drawn, because updatePetInfo fills
    // the label and hides the button when the card has no tags.
    buildShortTags();
    setCurrentPetData(card);
    showTutorialGuides();
    return true;
}

ZyLabel* ZyPetInfoDetail::label(int tag) const {
    // Null when the layout could not be read, when it has no such child, or when the child is not
    // a ZyLabel. That is why the setters test the label before they write to it.
    return dynamic_cast<ZyLabel*>(getLayoutNode(tag));
}

engine::Node* ZyPetInfoDetail::getLayoutNode(int tag) const {
    return m_root ? m_root->getChildByTag(tag) : nullptr;
}

// Null when the card is equipment or another kind of card. Many methods use this as their test for
// whether the pet-only behaviour applies.
ZyPetData* ZyPetInfoDetail::pet() const { return dynamic_cast<ZyPetData*>(m_card.get()); }

ZyButton* ZyPetInfoDetail::getSlotButton(int slot) const {
    // Null both for an index other than 0 or 1 and for a slot that the pet does not have, so
    // callers can use it as a check that the slot exists.
    return slot == 0 || slot == 1 ? m_slotButtons[slot] : nullptr;
}

ZyButton* ZyPetInfoDetail::getExclusiveButton(int i) const {
    return i == 0 || i == 1 ? m_exclusiveButtons[i] : nullptr;
}

void ZyPetInfoDetail::addHeadBarMenu() {
    // The tag test makes repeated calls harmless. pushlist removes the menu by the same tag when
    // the chooser opens, and equipListExit calls this method again when it closes.
    if (!m_root || m_root->getChildByTag(kGameMenuTag)) return;
    if (ZyGameMenu* menu = ZyGameMenu::createWithoutBottom()) {
        menu->setAnchorPoint(engine::Point(0, 0));
        menu->setPosition(engine::Point(0, 0));
        m_root->addChild(menu, 1, kGameMenuTag);
    }
}

// Building.

void ZyPetInfoDetail::buildSlots() {
    ZyPetData* shown = pet();
    // The count is capped at two because the button array, the callbacks and the places below hold
    // exactly two entries. Equipment, for which pet() is null, gets no slots.
    const int slots = shown ? std::min(shown->getMaxEquipCount(), 2) : 0;
    if (slots <= 0) return;
    // The base height for the column. With 30, a single slot sits at 140 between ornaments at 190
    // and 90, while two slots sit at 70 and 170 between ornaments at 220 and 20. With 80, all of
    // these are 50 higher.
    const float b = windowSize().height < 1000 ? 80.0f : 30.0f;
    struct Place {
        float button;
        float up;
        float down;
    };
    const Place one = {b - 30 + 140, b - 30 + 190, b - 30 + 90};
    const Place two = {b + 40, b + 190, b - 10};
    const Place& p = slots == 1 ? one : two;
    const int offset = m_editable ? kSlotPriorityOffset : kLockedSlotPriorityOffset;
    const engine::ObjectSelector taps[2] = {call(&ZyPetInfoDetail::slot1Callback),
                                            call(&ZyPetInfoDetail::slot2Callback)};
    for (int slot = 0; slot < slots; ++slot) {
        ZyButton* button =
            ZyButton::create(picture("equipborder.png"), nullptr, m_editable ? this : nullptr,
                             m_editable ? taps[slot] : nullptr, offset);
        if (!button) continue;
        button->setScale(0.8f);
        const float y = slot == 0 ? p.button : b + 140;
        button->setPosition(engine::Point(80, y), kZyAlignmentLeft);
        addChild(button, 99);
        m_slotButtons[slot] = button;
        // Passing false leaves an empty slot with the plain border picture it was created with;
        // only equipment already worn is drawn over it.
        fixSlotButton(slot, false);
    }
    ZySprite* up = picture("Equip_inlayUp.png");
    ZySprite* down = picture("Equip_inlayDown.png");
    up->setScale(0.8f);
    down->setScale(0.8f);
    up->setPosition(engine::Point(82, p.up), kZyAlignmentLeft);
    down->setPosition(engine::Point(82, p.down), kZyAlignmentLeft);
    addChild(up, 100);
    addChild(down, 100);
}

void ZyPetInfoDetail::fixSlotButton(int slot, bool changed) {
    ZyButton* button = getSlotButton(slot);
    ZyPetData* shown = pet();
    if (!button || !shown) return;
    if (ZyEquipData* equip = shown->getEquipData(slot))
        ZyHeadCellFactory::fixButton(button, equip->getPetLooks(), equip->getPetProperty(),
                                     equip->getPetSubProperty(), equip->getPlusSum());
    else if (changed)
        ZyHeadCellFactory::fixButton(button, ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
}

void ZyPetInfoDetail::buildExclusives() {
    auto* equip = dynamic_cast<ZyEquipData*>(m_card.get());
    const engine::Node* maxLevel = getLayoutNode(kTagMaxLevel);
    // The max level label serves only as the anchor for the positions below. initWithCard has
    // hidden it for equipment, but a hidden node still has its position.
    if (!equip || equip->getExclusiveList().empty() || !maxLevel) return;
    const engine::Point at = maxLevel->getPosition();
    ZySprite* mark = picture("lable_exclusive.png");
    mark->setScale(0.75f);
    mark->setPosition(engine::Point(at.x - 85, at.y - 10));
    m_root->addChild(mark, 1);
    if (ZySkill* exclusive = equip->getExclusiveSkill()) {
        ZySprite* blink = picture("eskill_blink.png");
        blink->setOpacity(150);
        const float w = windowSize().width;
        // The blink marks the line where the exclusive skill is written. If that skill is the very
        // object returned by getSkill(), it sits 135 below the anchor, otherwise 240 below.
        const bool active = exclusive == equip->getSkill();
        blink->setPosition(engine::Point(w / 2 + 250, at.y - (active ? 135 : 240)));
        blink->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)})));
        m_root->addChild(blink, 1);
    }
    const size_t count = equip->getExclusiveList().size();
    for (int i = 0; i < 2 && static_cast<size_t>(i) < count; ++i) {
        ZyButton* button =
            ZyHeadCellFactory::createButton(ZyHeadCellFactory::kLooksEmpty, -1, -1, 0);
        if (!button) continue;
        button->setPriorityOffset(kSlotPriorityOffset);
        button->setTouchEventCallBack(this, call(&ZyPetInfoDetail::exclusiveCallback));
        // A lone button stands at 495. With two or more exclusives the buttons stand at 470 and
        // 574, and a longer list is paged through these same two buttons.
        const float x = count == 1 ? 495.0f : 470.0f + 104.0f * static_cast<float>(i);
        button->setPosition(engine::Point(x, at.y - 13));
        m_root->addChild(button, 99, kFirstExclusiveTag + i);
        m_exclusiveButtons[i] = button;
        m_exclusiveIndices[i] = engine::Integer::create(i);
    }
    // Gives the new buttons their faces and callback parameters for page 0. It works on
    // m_exclusiveButtons, so it has to follow the loop that fills the array.
    showExclusivePage();
    // One or two entries fit on the first page, so the timer starts only when there is something
    // to turn to.
    if (count > 2) schedule(tick(&ZyPetInfoDetail::switchExclusives), kExclusiveSeconds);
}

void ZyPetInfoDetail::buildShortTags() {
    const engine::Size win = windowSize();
    const engine::Node* level = getLayoutNode(kTagLevel);
    const engine::Node* base = getLayoutNode(kTagShortTagsBase);
    m_shortTagsButton =
        ZyButton::create(picture("pet_shorttags_selected.png"), picture("pet_shorttags_normal.png"),
                         this, call(&ZyPetInfoDetail::shortTagsCallback), kSlotPriorityOffset);
    if (m_shortTagsButton) {
        m_shortTagsButton->setAnchorPoint(engine::Point(1, 0.5f));
        m_shortTagsButton->setPosition(
            engine::Point(win.width - 8, (level ? level->getPositionY() : 0) - 15 + 105));
        addChild(m_shortTagsButton, 101);
    }
    // The sprite is kept apart from its button for two reasons: its size places the label below,
    // and the two short tag callbacks fade it directly.
    m_shortTagsSprite = picture("pet_shorttags_border.png");
    m_shortTagsBox =
        ZyButton::create(m_shortTagsSprite, nullptr, this,
                         call(&ZyPetInfoDetail::shortTagsBoxCallback), kSlotPriorityOffset);
    // Without the box there is no label either. shortTagsCallback checks the box, and the other
    // users of the label test it for null.
    if (!m_shortTagsBox) return;
    m_shortTagsBox->setPosition(
        engine::Point(win.width / 2, (base ? base->getPositionY() : 0) + 105));
    // The box starts hidden so that it takes no taps until shortTagsCallback opens it.
    m_shortTagsBox->setVisible(false);
    addChild(m_shortTagsBox, 100);
    const engine::Size box = m_shortTagsSprite->getContentSize();
    m_shortTagsLabel =
        ZyLabel::create("", kTextFont, 20, engine::Size(484, 220), engine::TextAlignment::Left);
    m_shortTagsLabel->setAnchorPoint(engine::Point(0, 0.5f));
    // The box's picture is centred on the button: its lower-left corner is half its size away.
    m_shortTagsLabel->setPosition(engine::Point(90 - box.width / 2, 0));
    m_shortTagsBox->addChild(m_shortTagsLabel, 1);
}

void ZyPetInfoDetail::showTutorialGuides() {
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (!tutorial->isTutorialRunning()) return;
    const float H = windowSize().height;
    // Opening this layer is itself what step 604 asks for, so the step is completed here and its
    // guide removed.
    if (tutorial->getCurrentStep() == 604) {
        tutorial->completeCurrentStep();
        removeGuide();
    }
    // The step is read again because completing 604 may have moved it on, and the guide for 605
    // should then appear at once.
    const int step = tutorial->getCurrentStep();
    if (step == 605) {
        addGuide(70, 70, ZyGetScreenPoint(45, H < 1000 ? 155 : 105, kZyAlignmentLeft),
                 kZyArrowRight, kSlotGuideText, false);
    } else if (step == 803 || step == 805) {
        // This mask spans the full width and all but 85 units of the height, and has neither arrow
        // nor words. It uses its own tag, 302, so removeGuide does not touch it. The step itself
        // is completed in onExit, when the player leaves the layer.
        const engine::Size win = windowSize();
        if (ZyLayer* screen = currentScreen()) screen->removeChildByTag(302);
        if (ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create()) {
            mask->setHoleCompletesStep(false);
            mask->onSetSpriteAndPosition(win.width, win.height - 85, engine::Point(), kZyArrowNone,
                                         nullptr, kZyMaskFrameCircle);
            if (ZyLayer* screen = currentScreen()) screen->addChild(mask, kGuideZOrder, 302);
        }
    } else if (step == 904) {
        // Unlike the guides, this label is a child of the layer itself and so leaves the screen
        // with it.
        addChild(blinkingLabel(), 50, kBlinkLabelTag);
    }
}

void ZyPetInfoDetail::setTouchEventCallback(engine::Object* target, engine::ObjectSelector selector,
                                            engine::Object* object) {
    // These are used by touchEnded, which calls the selector after the layer has left its parent.
    // With no target or no selector, the tap simply closes the layer.
    m_dismissTarget = target;
    m_dismissSelector = selector;
    m_dismissObject = object;
}

void ZyPetInfoDetail::showRareRarity(int star) {
    static const char* const kBanners[] = {"petDetail_putong.png", "petDetail_Rare.png",
                                           "petDetail_highlyRare.png", "petDetail_superRare.png",
                                           "petDetail_supersuperRare.png"};
    // Stars 3 to 7 select banners 0 to 4, so 5 takes the third one. Other values are refused here
    // because they would index outside the table, and they leave m_rarity as it was.
    if (star < 3 || star > 7) return;
    m_rarity = star;
    ZySprite* banner = picture(kBanners[star - 3]);
    const engine::Size& ui = ZyLayout::sharedInstance()->getRealUISize();
    // The window size stands in while the layout has no real width yet, so the banner is still
    // centred on the screen.
    const engine::Size size = ui.width > 0 ? ui : windowSize();
    banner->setPosition(engine::Point(size.width / 2, size.height - 140), kZyAlignmentBottomLeft);
    banner->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::Hide::create(), engine::Delay::create(0.25f),
                                  engine::Show::create(), engine::Delay::create(0.25f)})));
    addChild(banner, 99);
}

void ZyPetInfoDetail::setCurrentPetData(ZyCardData* card) {
    if (!card) return;
    // Swapping the card only redraws. The slot and exclusive buttons and the timers are set up
    // once in initWithCard, from the card given there. A null card leaves the old one in place.
    m_card = card;
    updatePetInfo();
}

// Drawing.

void ZyPetInfoDetail::updatePetInfo() {
    ZyCardData* card = m_card;
    if (!card) return;
    setPetIndentifierNum(card->getPetConfId());
    if (engine::String* name = card->getPetName()) setPetName(name->getString());
    setPetStar(card->getPetConfId(), card->getPetStartLev());
    setPetType(card->getPetType(), card->getPetType2());
    setPetProperty(card->getPetProperty());
    setPetHead(card->getPetLooks(), card->getPetProperty(), card->getPetSubProperty());
    setPetAbility(card->getPetDecline());
    // At the top level -1 is passed, which setPetNowLevel writes as "Lv.Max" instead of a number.
    setPetNowLevel(card->getPetLevel() == card->getPetMaxLevel() ? -1 : card->getPetLevel());
    setPetMaxLeve(card->getPetMaxLevel());
    showStatTotals();
    setShowSkill(card->getSkill(), card->getLeaderSkill());
    showBody();
    // Equipment must not get here: showExperience sets the visibility of the experience frame and
    // bar, and would bring back the rows that initWithCard hid for it.
    if (card->getPetConfId() <= kEquipConfIdThreshold) showExperience();
    engine::String* tags = card->getShortTags();
    const bool hasTags = tags && tags->length() > 0;
    if (m_shortTagsLabel) m_shortTagsLabel->setString(hasTags ? tags->getString() : "");
    if (m_shortTagsButton && !hasTags) m_shortTagsButton->setVisible(false);
}

void ZyPetInfoDetail::showStatTotals() {
    ZyCardData* card = m_card;
    // Equipment has no totals of its own to show, only the percentages it adds, hence form 2. A
    // pet shows its totals, and any other card its bare values. White undoes the yellow left by
    // the bonus views of the stat cycle.
    if (auto* equip = dynamic_cast<ZyEquipData*>(card)) {
        setPetStrength(equip->getHpIncrease(), 2, kWhite);
        setPetOffence(equip->getAtkIncrease(), 2, kWhite);
        setPetRevert(equip->getRecoveryIncrease(), 2, kWhite);
    } else if (ZyPetData* shown = pet()) {
        setPetStrength(shown->getTotalHP(), 0, kWhite);
        setPetOffence(shown->getTotalAtk(), 0, kWhite);
        setPetRevert(shown->getTotalRecovery(), 0, kWhite);
    } else {
        setPetStrength(card->getPetHP(), 0, kWhite);
        setPetOffence(card->getPetAtk(), 0, kWhite);
        setPetRevert(card->getPetRecovery(), 0, kWhite);
    }
    struct Added {
        int plus;
        int tag;
    };
    // A count of 0 writes an empty string rather than skipping the label. The equipment view of
    // the stat cycle puts percentages into these same labels, and they have to be cleared on the
    // way back to the totals.
    for (const Added& a :
         {Added{card->getHpPlus(), kTagHPAdded}, Added{card->getAtkPlus(), kTagAttackAdded},
          Added{card->getRecoveryPlus(), kTagRecoveryAdded}})
        if (ZyLabel* l = label(a.tag)) l->setString(a.plus > 0 ? formNumber(a.plus, 1) : "");
}

void ZyPetInfoDetail::showBody() {
    auto* body = dynamic_cast<ZySprite*>(getLayoutNode(kTagBody));
    if (!body) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A body picture that cannot be found is expected here and replaced by kUnknownBody, so the
    // notice is turned off for this one lookup. The former setting is put back straight after,
    // since it is shared by the whole program.
    const bool notice = files->isMissingFileNotice();
    files->setMissingFileNotice(false);
    std::string file =
        ResourceManager::sharedInstance()->getPetFile(m_card->getPetLooks())->getString();
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(file);
    files->setMissingFileNotice(notice);
    if (!texture) texture = engine::TextureCache::getInstance()->addImage(kUnknownBody);
    if (texture) {
        body->setTexture(texture);
        // The sprite would otherwise keep the rectangle of the previous picture and cut or stretch
        // the new one. The shadow's scale below also relies on the size set here.
        body->setTextureRect(engine::Rect(engine::Point(), texture->getContentSize()));
    }
    // The shadow is found by its tag and reused, so redrawing the card does not pile up one shadow
    // after another.
    auto* shadow = dynamic_cast<ZySprite*>(m_background->getChildByTag(kShadowTag));
    if (!shadow) {
        shadow = picture("pet_body_shadow.png");
        shadow->setPosition(engine::Point(m_background->getContentSize().width / 2, 180));
        m_background->addChild(shadow, 0, kShadowTag);
    }
    // The shadow follows the width of the body: a picture 640 wide leaves it at full size, and one
    // 320 wide halves it.
    shadow->setScale(body->getContentSize().width / 640);
}

void ZyPetInfoDetail::showExperience() {
    ZyCardData* card = m_card;
    ZyLabel* need = label(kTagExpNeeded);
    // At the top level there is nothing left to fill, so the bar and its frame are hidden and the
    // label that normally holds a number carries a sentence instead.
    const bool top = card->getPetLevel() == card->getPetMaxLevel();
    engine::Node* frame = getLayoutNode(kTagExpFrame);
    engine::Node* back = getLayoutNode(kTagExpBack);
    for (engine::Node* n : {frame, back, static_cast<engine::Node*>(m_expBar)})
        if (n) n->setVisible(!top);
    if (!top) {
        // With 500 needed for the level and 125 gained, the label reads 375 and the bar stands at
        // 25. The arithmetic is done in 64 bits because has * 100 could overflow an int, and the
        // percentage is cut to a whole number.
        const int levelExp = card->getLevelExperience();
        const int has = card->getLevelHasExperience();
        setLevelUpNeed(ZyClampToInt(int64_t(levelExp) - int64_t(has)));
        // A level whose experience is 0 shows an empty bar rather than dividing by it.
        setExpBar(levelExp == 0 ? 0 : static_cast<float>(int64_t(has) * 100 / levelExp));
        // Undoes the font and position set at the end of this method, for the case where the layer
        // showed a pet at its top level before.
        if (need) {
            need->setFontName(m_expNeededFont);
            need->setPosition(m_expNeededAt);
        }
        return;
    }
    if (!need) return;
    std::string text = CGameData::sharedInstance()->GetDisStr(kMaxLevelText);
    // A pet that can still evolve gets a second sentence after the one saying that its level is at
    // the maximum.
    if (!card->isPetEvolveTop()) text += CGameData::sharedInstance()->GetDisStr(kEvolvesOnText);
    need->setString(text);
    need->setFontName(kTextFont);
    need->setColor(kWhite);
    // The sentence takes the place of the bar. The bar is hidden by now, but its position still
    // holds.
    if (m_expBar) need->setPosition(m_expBar->getPosition() + engine::Point(0, -kMaxLevelTextDrop));
}

void ZyPetInfoDetail::setPetIndentifierNum(int n) {
    if (ZyLabel* l = label(kTagNumber)) l->setString(ZySafeFormat("No.%d", n));
}

void ZyPetInfoDetail::setPetName(const std::string& name) {
    if (ZyLabel* l = label(kTagName)) l->setString(name);
}

void ZyPetInfoDetail::setPetProperty(int element) {
    ZyLabel* l = label(kTagElement);
    if (!l) return;
    l->setString(ResourceManager::sharedInstance()->getPetProperty(element)->getString());
    l->setColor(elementColor(element));
}

void ZyPetInfoDetail::setPetStar(int confId, int star) {
    if (!ZY_ASSERT(m_stars)) return;
    m_stars->setRarity(confId, star);
}

void ZyPetInfoDetail::setPetHead(int looks, int mainProperty, int subProperty) {
    if (m_headSprite)
        ZyHeadCellFactory::fixSprite(m_headSprite, looks, mainProperty, subProperty, 0);
}

void ZyPetInfoDetail::setPetStrength(int value, int form, const engine::Color3& color) {
    if (ZyLabel* l = label(kTagHP)) {
        l->setString(formNumber(value, form));
        // The colour goes with the number on each call, so the white of the totals replaces the
        // yellow of a bonus without a separate reset.
        l->setColor(color);
    }
}

void ZyPetInfoDetail::setPetOffence(int value, int form, const engine::Color3& color) {
    if (ZyLabel* l = label(kTagAttack)) {
        l->setString(formNumber(value, form));
        l->setColor(color);
    }
}

void ZyPetInfoDetail::setPetRevert(int value, int form, const engine::Color3& color) {
    if (ZyLabel* l = label(kTagRecovery)) {
        l->setString(formNumber(value, form));
        l->setColor(color);
    }
}

void ZyPetInfoDetail::setPetStrengthAdded(int value, int form) {
    if (ZyLabel* l = label(kTagHPAdded)) l->setString(formNumber(value, form));
}

void ZyPetInfoDetail::setPetOffenceAdded(int value, int form) {
    if (ZyLabel* l = label(kTagAttackAdded)) l->setString(formNumber(value, form));
}

void ZyPetInfoDetail::setPetRevertAdded(int value, int form) {
    if (ZyLabel* l = label(kTagRecoveryAdded)) l->setString(formNumber(value, form));
}

void ZyPetInfoDetail::setPetAbility(int cost) {
    if (ZyLabel* l = label(kTagCost)) l->setString(ZySafeFormat("%d", cost));
}

void ZyPetInfoDetail::setPetNowLevel(int level) {
    if (ZyLabel* l = label(kTagLevel))
        l->setString(level == -1 ? std::string("Lv.Max") : ZySafeFormat("Lv.%d", level));
}

void ZyPetInfoDetail::setPetMaxLeve(int level) {
    if (ZyLabel* l = label(kTagMaxLevel)) l->setString(ZySafeFormat("%d", level));
}

void ZyPetInfoDetail::setLevelUpNeed(int n) {
    if (ZyLabel* l = label(kTagExpNeeded)) l->setString(ZySafeFormat("%d", n));
}

void ZyPetInfoDetail::setExpBar(float percent) {
    if (m_expBar) m_expBar->setPercentage(percent);
}

void ZyPetInfoDetail::setSkill1Name(int element, const std::string& text) {
    if (ZyLabel* l = label(kTagSkillName)) {
        l->setString(text);
        l->setColor(elementColor(element));
    }
}

void ZyPetInfoDetail::setSkill2Name(int element, const std::string& text) {
    if (ZyLabel* l = label(kTagLeaderName)) {
        l->setString(text);
        l->setColor(elementColor(element));
    }
}

void ZyPetInfoDetail::setSkill1Level(int level) {
    if (ZyLabel* l = label(kTagSkillLevel))
        l->setString(level == -1 ? std::string("Max") : ZySafeFormat("%d", level));
}

void ZyPetInfoDetail::setSkill1CoolDown(int turns) {
    if (ZyLabel* l = label(kTagSkillCoolDown)) l->setString(ZySafeFormat("%d", turns));
}

void ZyPetInfoDetail::setSkill1Describe(const std::string& text) {
    if (ZyLabel* l = label(kTagSkillDescription)) l->setString(text);
}

void ZyPetInfoDetail::setSkill2Describe(const std::string& text) {
    if (ZyLabel* l = label(kTagLeaderDescription)) l->setString(text);
}

void ZyPetInfoDetail::setPetType(int first, int second) {
    // The icons and second name from the previous call are dropped while their container stays, so
    // that a redraw does not draw new ones over old ones.
    if (m_typeNodes) m_typeNodes->removeAllChildren(true);
    if (!m_typeNodes) {
        m_typeNodes = engine::Node::create();
        addChild(m_typeNodes, 10);
    }
    ZyLabel* firstName = label(kTagTypeName);
    ResourceManager* resources = ResourceManager::sharedInstance();
    // A negative type means none. The first name belongs to the layout and not to m_typeNodes, so
    // it is not removed above and has to be emptied by hand.
    if (first < 0) {
        if (firstName) firstName->setString("");
        return;
    }
    const float raise = windowSize().height < 1000 ? 80.0f : 0.0f;
    ZySprite* icon = picture(ZySafeFormat("petType%02d.png", first));
    icon->setAnchorPoint(engine::Point(0, 0.5f));
    const engine::Point iconAt =
        ZyGetScreenPoint(30, windowSize().height < 1000 ? -180.0f : -280.0f, kZyAlignmentTopLeft) +
        engine::Point(0, raise);
    icon->setPosition(iconAt);
    m_typeNodes->addChild(icon);
    // The row is laid out from left to right, each x being computed from the one before it: icon,
    // name, slash, second icon, second name. Changing one offset therefore moves everything to its
    // right.
    const float nameX = iconAt.x + icon->getContentSize().width + 2;
    if (firstName) {
        firstName->setString(resources->getPetType(first)->getString());
        firstName->setAnchorPoint(engine::Point(0, 0.5f));
        firstName->setPosition(engine::Point(nameX, iconAt.y + 2));
    }
    if (second < 0) return;
    // The added labels copy the look of the layout's own label so that both names match; the fixed
    // font and size serve only when the layout has no such label.
    const std::string font = firstName ? firstName->getFontName() : kTextFont;
    const float size = firstName ? firstName->getFontSize() : 24;
    ZyLabel* slash = ZyLabel::create("/", font, size);
    slash->setAnchorPoint(engine::Point(0, 0.5f));
    // The room for the first name comes from the table in typeNameWidth and not from the label's
    // real size, so a type with a longer name needs its entry there changed.
    const float slashX = nameX + typeNameWidth(first) + 3;
    slash->setPosition(engine::Point(slashX, iconAt.y + 2));
    m_typeNodes->addChild(slash);
    ZySprite* icon2 = picture(ZySafeFormat("petType%02d.png", second));
    icon2->setAnchorPoint(engine::Point(0, 0.5f));
    const float icon2X = slashX + slash->getContentSize().width + 20;
    icon2->setPosition(engine::Point(icon2X, iconAt.y));
    m_typeNodes->addChild(icon2);
    ZyLabel* secondName = ZyLabel::create(resources->getPetType(second)->getString(), font, size);
    secondName->setAnchorPoint(engine::Point(0, 0.5f));
    secondName->setPosition(
        engine::Point(icon2X + icon2->getContentSize().width + 2, iconAt.y + 2));
    m_typeNodes->addChild(secondName);
}

// The cycles.

void ZyPetInfoDetail::switchParameters(float /*dt*/) {
    ZyPetData* shown = pet();
    if (!shown) return;
    // The cycle runs totals, plus points, equipment and back to totals, leaving out the views for
    // which the pet has nothing. A pet with plus points but no equipment therefore alternates
    // between the first two.
    const bool plus = shown->getPlusSum() != 0;
    const bool wears = shown->hasEquip(0) || shown->hasEquip(1);
    int next = kStatTotals;
    switch (m_statMode) {
    case kStatTotals:
        if (plus)
            next = kStatPlus;
        else if (wears)
            next = kStatEquipment;
        else
            return;  // nothing else to show
        break;
    case kStatPlus: next = wears ? kStatEquipment : kStatTotals; break;
    default: next = kStatTotals; break;
    }
    m_statMode = next;
    if (next == kStatPlus) {
        // A plus point is worth 10 health, 5 attack or 3 recovery, so 7 health points show as
        // "+70". A stat without plus points keeps its total on the screen.
        if (shown->getHpPlus() > 0) setPetStrength(shown->getHpPlus() * 10, 1, kBonusYellow);
        if (shown->getAtkPlus() > 0) setPetOffence(shown->getAtkPlus() * 5, 1, kBonusYellow);
        if (shown->getRecoveryPlus() > 0)
            setPetRevert(shown->getRecoveryPlus() * 3, 1, kBonusYellow);
    } else if (next == kStatEquipment) {
        // Gives the part of the pet's own stat that the percentage adds, rounded down: 15 percent
        // of 1230 is 184. The product is taken in 64 bits and clamped, as two large ints could
        // overflow when multiplied.
        auto share = [](int percent, int stat) {
            return ZyClampToInt(int64_t(percent) * int64_t(stat) / 100);
        };
        setPetStrength(share(shown->getEquipHpIncrease(), shown->getPetHP()), 1, kBonusYellow);
        setPetOffence(share(shown->getEquipAtkIncrease(), shown->getPetAtk()), 1, kBonusYellow);
        setPetRevert(share(shown->getEquipRcovIncrease(), shown->getPetRecovery()), 1,
                     kBonusYellow);
        // While the large numbers show the amounts gained, the small labels show the percentages
        // behind them. showStatTotals puts the plus counts back on the next turn.
        setPetStrengthAdded(shown->getEquipHpIncrease(), 2);
        setPetOffenceAdded(shown->getEquipAtkIncrease(), 2);
        setPetRevertAdded(shown->getEquipRcovIncrease(), 2);
    } else {
        showStatTotals();
    }
}

void ZyPetInfoDetail::setShowSkill(ZySkill* active, ZySkill* leader) {
    const int element = m_card ? m_card->getPetProperty() : -1;
    CGameData* texts = CGameData::sharedInstance();
    // The captions belong to the active skill alone, so they disappear when there is none; the
    // leader skill has no say in it.
    for (int tag = kTagFirstSkillCaption; tag <= kTagLastSkillCaption; ++tag)
        if (engine::Node* n = getLayoutNode(tag)) n->setVisible(active != nullptr);
    if (active) {
        setSkill1Name(element, active->getSkillName() ? active->getSkillName()->getString() : "");
        setSkill1Level(
            active->getSkillLevel() == active->getSkillLevelMax() ? -1 : active->getSkillLevel());
        setSkill1CoolDown(active->getSkillDownTime());
        setSkill1Describe(active->getShortTags() ? active->getShortTags()->getString() : "");
    } else {
        // The line for a card without an active skill replaces the name, and the level, cooldown
        // and description are emptied, or those of the skill shown before would remain.
        setSkill1Name(element, texts->GetDisStr(kNoActiveSkillText));
        for (int tag : {kTagSkillLevel, kTagSkillCoolDown, kTagSkillDescription})
            if (ZyLabel* l = label(tag)) l->setString("");
    }
    if (leader) {
        setSkill2Name(element, leader->getSkillName() ? leader->getSkillName()->getString() : "");
        setSkill2Describe(leader->getShortTags() ? leader->getShortTags()->getString() : "");
    } else {
        setSkill2Name(element, texts->GetDisStr(kNoLeaderSkillText));
        setSkill2Describe("");
    }
}

void ZyPetInfoDetail::showSkillSet(int set) {
    ZyPetData* shown = pet();
    // Set 0 is the card's own pair of skills, and set n is the pair that comes from the equipment
    // in slot n - 1. Cards that are not pets have only set 0.
    if (set == 0 || !shown) {
        m_skillSet = 0;
        setShowSkill(m_card->getSkill(), m_card->getLeaderSkill());
        return;
    }
    m_skillSet = set;
    setShowSkill(shown->getEquipSkill(set - 1, false), shown->getEquipLeaderSkill(set - 1, false));
}

void ZyPetInfoDetail::clickChange() {
    ZyPetData* shown = pet();
    if (!shown) return;
    auto hasSet = [shown](int n) {
        return shown->getEquipSkill(n, false) || shown->getEquipLeaderSkill(n, false);
    };
    // Taps lead from the pet's own skills to those of slot 0, then slot 1, then back. A set counts
    // if it has either an active or a leader skill. When slot 1 offers neither, set 1 goes
    // straight back to 0.
    switch (m_skillSet) {
    case 0:
        if (!hasSet(0)) return;
        showSkillSet(1);
        break;
    case 1: showSkillSet(hasSet(1) ? 2 : 0); break;
    default: showSkillSet(0); break;
    }
}

void ZyPetInfoDetail::updateSkillShow() {
    ZyPetData* shown = pet();
    if (!shown || m_skillSet == 0) return showSkillSet(0);
    const int n = m_skillSet - 1;
    // After a change of equipment the set on display may no longer have a skill. It stays if it
    // has one, so the player keeps the view they chose, and otherwise falls back to the pet's own
    // skills.
    const bool has = shown->getEquipSkill(n, false) || shown->getEquipLeaderSkill(n, false);
    showSkillSet(has ? m_skillSet : 0);
}

void ZyPetInfoDetail::switchExclusives(float /*dt*/) {
    auto* equip = dynamic_cast<ZyEquipData*>(m_card.get());
    if (!equip) return;
    // Rounded up, so that an odd entry gets a page of its own: five exclusives make three pages,
    // and after page 2 the count returns to 0.
    const int pages = static_cast<int>((equip->getExclusiveList().size() + 1) / 2);
    if (pages <= 0) return;
    m_exclusivePage = (m_exclusivePage + 1) % pages;
    showExclusivePage();
}

void ZyPetInfoDetail::showExclusivePage() {
    auto* equip = dynamic_cast<ZyEquipData*>(m_card.get());
    if (!equip) return;
    const std::vector<int>& list = equip->getExclusiveList();
    ZyPetHandBookHelper* handbook = ZyPetHandBookHelper::sharedInstance();
    for (int i = 0; i < 2; ++i) {
        ZyButton* button = m_exclusiveButtons[i];
        if (!button) continue;
        // Page 2 of a list of five asks for entries 4 and 5. Entry 5 does not exist, so the second
        // button is hidden, and it must be made visible again on the next full page.
        const size_t index = static_cast<size_t>(2 * m_exclusivePage + i);
        if (index >= list.size()) {
            button->setVisible(false);
            continue;
        }
        button->setVisible(true);
        // These values stay if the handbook has no entry for the id, so the button then shows the
        // unknown face without elements.
        int looks = ZyHeadCellFactory::kLooksUnknown, mainElement = -1, subElement = -1;
        if (const Json::Value* entry = handbook->getPetHandBook(list[index])) {
            std::stringstream ss;
            looks = convertValueToInt(ss, jsonMember(*entry, "pet_looks"));
            decodeProfer(convertValueToInt(ss, jsonMember(*entry, "pet_profer")), mainElement,
                         subElement);
        }
        ZyHeadCellFactory::fixButton(button, looks, mainElement, subElement, 0);
        // exclusiveCallback receives this number as its sender and uses it as an index into the
        // whole list. It must therefore be the list index, not the button's place on the page, and
        // must be renewed with each page.
        m_exclusiveIndices[i] = engine::Integer::create(static_cast<int>(index));
        button->setCallbackParamater(m_exclusiveIndices[i]);
    }
}

void ZyPetInfoDetail::exclusiveCallback(engine::Object* sender) {
    if (auto* index = dynamic_cast<engine::Integer*>(sender))
        showPetHandBookDetail(index->getValue());
}

void ZyPetInfoDetail::showPetHandBookDetail(int index) {
    auto* equip = dynamic_cast<ZyEquipData*>(m_card.get());
    if (!equip || index < 0) return;
    const std::vector<int>& list = equip->getExclusiveList();
    // The index comes back from a button and is checked against the list as it is now, before it
    // is used.
    if (static_cast<size_t>(index) >= list.size()) return;
    const int confId = list[static_cast<size_t>(index)];
    // Ids above the threshold are laid out as equipment, whereas the record built below is a pet.
    if (confId > kEquipConfIdThreshold) return;
    const Json::Value* entry = ZyPetHandBookHelper::sharedInstance()->getPetHandBook(confId);
    if (!entry) return;
    ZyPetData* record = ZyPetData::create();
    record->loadData(*entry);
    // A handbook pet is shown grown to the top of its configuration.
    record->setPetLevel(record->getPetMaxLevel());
    // The handbook pet opens in a second layer of this same class on top of this one. It is not
    // editable, so its slots cannot open the chooser.
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(record, false))
        addChild(detail, kDetailZOrder);
}

// Short tags.

void ZyPetInfoDetail::shortTagsCallback(engine::Object* /*sender*/) {
    if (m_shortTagsShown || !m_shortTagsBox) return;
    m_shortTagsShown = true;
    m_shortTagsButton->setVisible(false);
    // Cancels the delayed Hide that shortTagsBoxCallback may have started less than half a second
    // ago. If it were left running, it would hide the box just after it was opened again.
    m_shortTagsBox->stopAllActions();
    m_shortTagsBox->setVisible(true);
    for (engine::Node* n : {static_cast<engine::Node*>(m_shortTagsSprite),
                            static_cast<engine::Node*>(m_shortTagsLabel)}) {
        if (!n) continue;
        n->stopAllActions();
        n->runAction(engine::FadeIn::create(0.5f));
    }
}

void ZyPetInfoDetail::shortTagsBoxCallback(engine::Object* /*sender*/) {
    if (!m_shortTagsShown) return;
    m_shortTagsShown = false;
    if (m_shortTagsButton) m_shortTagsButton->setVisible(true);
    for (engine::Node* n : {static_cast<engine::Node*>(m_shortTagsSprite),
                            static_cast<engine::Node*>(m_shortTagsLabel)}) {
        if (!n) continue;
        // Stops a fade in that is still running, so that two fades do not pull the opacity in
        // opposite directions.
        n->stopAllActions();
        n->runAction(engine::FadeOut::create(0.5f));
    }
    // Faded out, the box goes: left on the screen it would take the taps meant for the layer.
    m_shortTagsBox->stopAllActions();
    // The delay equals the length of the fade out; change the two together, or the box will vanish
    // too early or linger unseen.
    m_shortTagsBox->runAction(
        engine::Sequence::create({engine::Delay::create(0.5f), engine::Hide::create()}));
}

// Touches.

void ZyPetInfoDetail::registerWithTouchDispatcher() {
    // The last argument makes the dispatcher keep a claimed touch from the delegates behind this
    // layer, so a tap on the card does not also act on the screen beneath.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

// A visible layer claims a touch wherever it falls. While the chooser is open the layer is hidden,
// and touches pass it by.
bool ZyPetInfoDetail::touchBegan(engine::Touch* /*touch*/) { return isVisible(); }

void ZyPetInfoDetail::touchEnded(engine::Touch* touch) {
    const bool nearBottom = touch->getLocation().y <= kSkillAreaHeight;
    // A tap in the skill area at the bottom turns to the next skill set. During a tutorial that is
    // switched off, and such a tap closes the layer like a tap anywhere else.
    if (nearBottom && !ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
        clickChange();
        return;
    }
    // Leaving the parent may release the last reference to this layer, and the callback fields are
    // read after that. The local reference keeps the object alive to the end of the method.
    engine::RefPtr<ZyPetInfoDetail> keep(this);
    removeFromParent();
    if (m_dismissTarget && m_dismissSelector)
        (m_dismissTarget->*m_dismissSelector)(m_dismissObject);
}

void ZyPetInfoDetail::setVisible(bool visible) { ZyLayer::setVisible(visible); }

void ZyPetInfoDetail::showSlotButtons(bool visible) {
    for (ZyButton* button : m_slotButtons)
        if (button) button->setVisible(visible);
}

// The equipment chooser.

void ZyPetInfoDetail::slot1Callback(engine::Object* /*sender*/) { pushlist(0); }

void ZyPetInfoDetail::slot2Callback(engine::Object* /*sender*/) { pushlist(1); }

void ZyPetInfoDetail::pushlist(int slot) {
    ZyPetData* shown = pet();
    // The chooser opens only for an editable pet with a button for that slot. The m_chooser test
    // stops a second tap from pushing another chooser over the first.
    if (!m_editable || !shown || !getSlotButton(slot) || m_chooser) return;
    ZyNavigationController* controller = currentController();
    if (!ZY_ASSERT(controller)) return;
    const engine::Size win = windowSize();
    ZyLayer* layer = ZyLayer::create();
    ZyAllPetList* grid =
        ZyAllPetList::create(kPetListEquipment, win.height - 520, shown->hasEquip(slot), 0);
    if (!layer || !grid) return;
    grid->setPosition(ZyGetScreenPoint(35, 240, kZyAlignmentBottomLeft));
    grid->setExitCallback(this,
                          engine::selector<engine::VoidSelector>(&ZyPetInfoDetail::equipListExit));
    grid->setTouchCallback(this, call(&ZyPetInfoDetail::equipSelected));
    layer->addChild(grid);
    m_chooser = grid;
    m_chooserLayer = layer;
    // The grid's callbacks do not say which slot was tapped, so it is remembered here for
    // _equipSelected.
    m_slot = slot;
    controller->pushLayer(layer, kZyAnimationNone);
    controller->setAnimatedPop(false);
    if (ZyBottomBorder* bar = controller->getBottomBorder()) {
        m_chooserBar = bar;
        // The bar is shared with other screens. What its button did before is saved first and then
        // replaced by sorting; forgetChooser gives it back.
        m_barTarget = bar->getFunctionButton()->getTarget();
        m_barSelector = bar->getFunctionButton()->getSelector();
        bar->setFuncButtonCallBack(this, call(&ZyPetInfoDetail::sortDataPopLayer), nullptr);
    }
    // The layer stays in place beneath the chooser but is hidden and deaf to touches.
    // equipListExit reverses each of these steps, so anything added here needs its counterpart
    // there.
    setVisible(false);
    setTouchEnabled(false);
    showSlotButtons(false);
    if (m_root) m_root->removeChildByTag(kGameMenuTag);

    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning() && tutorial->getCurrentStep() == 605) {
        tutorial->completeCurrentStep();
        removeGuide();
        // Checked again after the completion: the next guide, pointing at the first cell of the
        // grid, is put up only if the tutorial has really moved on to 606.
        if (tutorial->getCurrentStep() == 606)
            addGuide(100, 100, grid->getPositionFromIndex(0, kPetListEquipment), kZyArrowTop,
                     kChooserGuideText, false);
    }
}

void ZyPetInfoDetail::sortDataPopLayer(engine::Object* /*sender*/) {
    if (!m_chooser || !m_chooserLayer) return;
    // The popup is found by its tag, so pressing the button again while it is open does not stack
    // a second one.
    if (m_chooserLayer->getChildByTag(zypetSortPop::kPopupTag)) return;
    zypetSortPop* pop = zypetSortPop::create(m_chooser);
    if (!pop) return;
    pop->setContentSize(engine::Size(640, 960));
    pop->setPosition(engine::Point());
    m_chooserLayer->addChild(pop, zypetSortPop::kPopupZOrder, zypetSortPop::kPopupTag);
    pop->setSortButtons();
}

void ZyPetInfoDetail::forgetChooser() {
    if (m_chooser) {
        // The grid may outlive this layer or this choice, for instance while something else still
        // holds it, so its way back here is cut first.
        m_chooser->setExitCallback(nullptr, nullptr);
        m_chooser->setTouchCallback(nullptr, nullptr);
    }
    // The bar's function button goes back to what it did before the chooser.
    if (m_chooserBar && m_chooserBar->getFunctionButton()->getTarget() == this)
        m_chooserBar->setFuncButtonCallBack(m_barTarget, m_barSelector, nullptr);
    m_chooser = nullptr;
    m_chooserLayer = nullptr;
    m_chooserBar = nullptr;
}

void ZyPetInfoDetail::equipListExit() {
    // Clearing the chooser's callbacks can release references to this layer while one of those
    // callbacks is running, so it is held until the screen has been restored.
    engine::RefPtr<ZyPetInfoDetail> keep(this);
    forgetChooser();
    if (windowSize().height >= 1000) addHeadBarMenu();
    setVisible(true);
    setTouchEnabled(true);
    showSlotButtons(true);
}

void ZyPetInfoDetail::equipSelected(engine::Object* sender) {
    auto* chooser = dynamic_cast<ZyAllPetList*>(sender);
    ZyPetData* shown = pet();
    if (!chooser || !shown) return;
    // In the tutorial the question is left out, and the sub element is replaced as if the player
    // had agreed.
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning())
        return _equipSelected(chooser, true);
    auto* chosen = dynamic_cast<ZyEquipData*>(chooser->getSinglePetData());
    // The player is asked only when the chosen equipment lists this pet among its exclusives. If
    // no equipment was chosen, the pointer stays null and the change goes through without a
    // question.
    const std::vector<int>* exclusive = chosen ? &chosen->getExclusiveList() : nullptr;
    if (exclusive && std::find(exclusive->begin(), exclusive->end(), shown->getPetConfId()) !=
                         exclusive->end()) {
        // The dialog holds this layer until its answer has run.
        ZyBattleMenuLayer::showConfirm(
            CGameData::sharedInstance()->GetDisStr(kReplaceSubPropertyText), 30, this,
            call(&ZyPetInfoDetail::replaceSubProperty), this, this,
            call(&ZyPetInfoDetail::keepSubProperty), this, false, 0, 1);
        return;
    }
    _equipSelected(chooser, false);
}

void ZyPetInfoDetail::replaceSubProperty(engine::Object* /*sender*/) {
    // The chooser may have closed before the dialog was answered, and then there is no choice left
    // to carry out.
    if (m_chooser) _equipSelected(m_chooser, true);
}

void ZyPetInfoDetail::keepSubProperty(engine::Object* /*sender*/) {
    if (m_chooser) _equipSelected(m_chooser, false);
}

void ZyPetInfoDetail::_equipSelected(ZyAllPetList* chooser, bool replace) {
    engine::RefPtr<ZyPetInfoDetail> keep(this);
    // Closing the chooser below can run equipListExit, which clears m_chooser. The parameter may
    // come from that very member, so the grid is held separately.
    engine::RefPtr<ZyAllPetList> keepChooser(chooser);
    ZyPetData* shown = pet();
    if (!chooser || !shown) return;
    showSlotButtons(true);
    ZyPenetrateCellMgr& cells = ZyDataManager::sharedInstance()->getPenetrateCellMgr();
    const int slot = m_slot;
    bool changed = false;
    if (getSlotButton(slot)) {
        auto* chosen = dynamic_cast<ZyEquipData*>(chooser->getSinglePetData());
        // The old equipment, its replacement's former wearer and the sub element are all read
        // before fit, which changes them. The references keep the records alive until their cells
        // have been refreshed.
        engine::RefPtr<ZyEquipData> old = shown->getEquipData(slot);
        engine::RefPtr<ZyPetData> formerWearer = chosen ? chosen->getWearer() : nullptr;
        const int oldSubSlot = shown->getSubPropertySlot();
        const int oldSub = shown->getPetSubProperty();
        ZyPetEquipment::fit(shown, slot, chosen, replace);
        // Choosing the same equipment again still counts as a change if the answer about the sub
        // element moved the slot it comes from.
        changed = old.get() != chosen || shown->getSubPropertySlot() != oldSubSlot;
        if (old && old.get() != chosen)
            cells.penetrateCell(old, ZyPenetrateCellMgr::CELL_MGR_EQUIP);
        if (chosen) cells.penetrateCell(chosen, ZyPenetrateCellMgr::CELL_MGR_EQUIP);
        // Equipment taken from another pet leaves that pet's cell out of date as well. The shown
        // pet is left out here because its cell is refreshed at the end of the block.
        if (formerWearer && formerWearer.get() != shown)
            cells.penetrateCell(formerWearer, ZyPenetrateCellMgr::CELL_MGR_PET);
        fixSlotButton(slot, true);
        if (shown->getPetSubProperty() != oldSub)
            setPetHead(shown->getPetLooks(), shown->getPetProperty(), shown->getPetSubProperty());
        // The pet's cell shows its head and equipped mark anew.
        cells.penetrateCell(shown, ZyPenetrateCellMgr::CELL_MGR_PET);
    }
    if (ZyNavigationController* controller = currentController()) {
        // The layer is popped only while the chooser is on top, so that something else pushed over
        // it is not closed in its place.
        if (m_chooserLayer && controller->getTopLayer() == m_chooserLayer.get())
            controller->popLayer(false);
    }
    // The flag is only raised here and never lowered, so a later choice that changes nothing does
    // not cancel an earlier one that did. onExit acts on it.
    if (changed) m_equipChanged = true;
    updatePetInfo();
    // This has to come after updatePetInfo, which draws the pet's own skills; here the set the
    // player was looking at is brought back if it still exists.
    updateSkillShow();

    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning() && tutorial->getCurrentStep() == 606) {
        tutorial->completeCurrentStep();
        removeGuide();
        if (tutorial->getCurrentStep() == 607) {
            ZyTutorialGuide::sharedInstance()->showTutorialDialog();
            // From here the tutorial dialog leads, and updateTutorialShow reacts each time the
            // next step is announced. m_observing records that the observer must be removed again.
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                engine::selector<engine::NotificationSelector>(
                    &ZyPetInfoDetail::updateTutorialShow),
                kTutorialNextStepNotification);
            m_observing = true;
        }
    }
}

void ZyPetInfoDetail::updateTutorialShow(engine::Object* /*sender*/) {
    // Step 609 takes the layer off its parent in the middle of this method, which could otherwise
    // destroy it while it is still running.
    engine::RefPtr<ZyPetInfoDetail> keep(this);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    const int step = tutorial->getCurrentStep();
    if (step == 608) {
        ZyTutorialGuide::sharedInstance()->removeTutorialDialog();
        // Nothing on this screen moves the step on: a touch in the hole does.
        if (ZyGuideMaskLayer* mask = addGuide(
                600, 370, ZyGetScreenPoint(-300, 10, kZyAlignmentBottom), kZyArrowTop, 0, true))
            mask->addChild(blinkingLabel(), 1, kBlinkLabelTag);
    } else if (step == 609) {
        removeGuide();
        ZyTutorialGuide::sharedInstance()->removeTouchLayer();
        // The layer leaves before the step is completed. Its onExit then drops the observer first,
        // so whatever the completion sets off no longer reaches this method.
        removeFromParent();
        tutorial->completeCurrentStep();
    }
}

// Life.

void ZyPetInfoDetail::onEnter() {
    ZyLayer::onEnter();
    // Starts a new count for this visit; changes from an earlier one were already handed over in
    // onExit.
    m_equipChanged = false;
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    // The tip about equipment is for a player who sees an editable card with at least one slot for
    // the first time.
    if (m_editable && m_slotButtons[0] && player && player->getFreshmanToInfodetail()) {
        if (ZyOpenTutorialTip* tip = ZyOpenTutorialTip::create(
                CGameData::sharedInstance()->GetDisStr(kDetailTipText), kDetailTipId))
            SceneManager::sharedInstance()->addSubLayer(tip, kTipZOrder, -1);
        // Cleared even if the tip could not be created, so it is attempted once and not on each
        // later opening.
        player->setFreshmanToInfodetail(false);
    }
}

void ZyPetInfoDetail::onExit() {
    if (m_observing) {
        engine::NotificationCenter::getInstance()->removeObserver(this,
                                                                  kTutorialNextStepNotification);
        m_observing = false;
    }
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // Steps 803 and 805 ask the player to look at this card and close it, so leaving is what
    // completes them; showTutorialGuides put up their mask.
    if (tutorial->getCurrentStep() == 803 || tutorial->getCurrentStep() == 805)
        tutorial->completeCurrentStep();
    // The client's records already hold the change; the server hears of it once.
    if (m_equipChanged) {
        // Lowered before the request goes out, so leaving again without a new change sends
        // nothing. Three changes in one visit still make a single request, which is given the pet
        // as it stands now.
        m_equipChanged = false;
        ZyDataManager::sharedInstance()->requestPetEquip(pet());
    }
    ZyLayer::onExit();
}
