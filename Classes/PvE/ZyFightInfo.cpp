// The team confirmation and its team pages.
#include "PvE/ZyFightInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Battle/Skill/ZySkill.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyUiPort.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyScale9Sprite.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "Pets/ZyPetInfoDetail.h"
#include "PvE/ZyLevel.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/NotificationCenter.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchDispatcher.h"

// Lets the player pick a team and start a dungeon with it. The teams' pages lie side by side in a
// row that follows the finger, and glideLogic settles the row on one page when the touch ends.
// m_shownIndex is the page on screen and m_entryIndex the team taken as saved; while they differ,
// the fight button sends the team change first and asks for the dungeon in the answer's callback,
// and leaving the screen sends the change too. During tutorial steps 804 to 808 the same touches
// also drive guide masks, dialogs and arrows.
bool bHasTransfer = false;
// The team shown when the swipe lesson began. showSwipeLesson writes it and tutorialAfterGlide
// compares with it, to tell a swipe away from a swipe back.
int g_tutorialInitTeamIndex = 0;

namespace {
const char* const kTextFont = "JLinXin.ttf";
const float kPageFontSize = 25;
const float kNameFontSize = 40;
const int kUpperTitleText = 72;
const int kLowerTitleText = 73;
const int kFightCaption = 74;
const int kAdventurerText = 76;
const int kCostTooHighText = 77;
const int kNoSkillText = 147;
const int kTitleText = 71;
const int kNoticeText = 815;
const int kSwipeLessonText = 444;
const int kFriend = 1;
const int kAdventurer = 2;
const int kUnionFriend = 3;
// Highest page index, and also the number of gaps between neighbouring pages, which is what the
// loops in glideLogic run over.
const int kLastPage = ZyFightInfo::kTeams - 1;
// The frame outside either guide frame kind: no dimming and no circle.
const int kPlainMask = 2;
const float kArrowStretch = 11.62f;
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kGreen(57, 242, 105);
const engine::Color3 kLessonColor(255, 210, 0);

std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// A null string reads as empty, so names and ids that are absent can be passed on without a check.
std::string textOf(const engine::String* s) { return s ? s->getString() : std::string(); }

// Can be null as far as the callers here are concerned: they test the result before using it, and
// fall back to team 0 where they need an index.
ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

ZyTutorialStep tutorialStep() { return ZyTutorialManager::sharedInstance()->getCurrentStep(); }

ZyLabel* pageLabel(engine::Node* page, const std::string& string, const engine::Point& at,
                   const engine::Color3& color, bool boxed) {
    // Descriptions get a fixed box of 570 by 500, titles and names are made without one. The
    // anchor set below is the same for both, so a label's position is the middle of its left edge.
    ZyLabel* label = boxed ? ZyLabel::create(string, kTextFont, kPageFontSize,
                                             engine::Size(570, 500), engine::TextAlignment::Left)
                           : ZyLabel::create(string, kTextFont, kPageFontSize);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setHorizontalAlignment(engine::TextAlignment::Left);
    label->setColor(color);
    label->setPosition(at);
    page->addChild(label, 2);
    return label;
}

// Tries the name as a sprite frame, then as a file, and ends with an empty sprite. Callers scale,
// place and add the result without testing it, so the last fallback has to stay.
ZySprite* picture(const std::string& file) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(file)) return s;
    if (ZySprite* s = ZySprite::create(file)) return s;
    return ZySprite::create();
}

// The navigation controller of the screen that holds the node.
ZyNavigationController* navigationOf(engine::Node* node) {
    // Climbs from the node itself towards the root and stops at the first ZyLayer that has a
    // controller; a layer without one is passed over. A node outside such a screen gives null.
    for (engine::Node* n = node; n; n = n->getParent())
        if (auto* layer = dynamic_cast<ZyLayer*>(n))
            if (ZyNavigationController* controller = layer->getNavigationController())
                return controller;
    return nullptr;
}

// A bar that empties from the right end, running its round for ever.
engine::ProgressTimer* lessonArrow(const char* file, float delay, float seconds, float wait) {
    engine::ProgressTimer* arrow = engine::ProgressTimer::create(picture(file));
    if (!arrow) return nullptr;
    arrow->setType(engine::ProgressTimerType::Bar);
    arrow->setMidpoint(engine::Point(0, 0.5f));
    arrow->setBarChangeRate(engine::Point(1, 0));
    arrow->setPercentage(95);
    arrow->setReverseDirection(true);
    // One round lasts delay + seconds + wait + 0.3, since Show and Hide take no time. The swipe
    // lesson's two arrows use 0.2 + 0.1 + 1.2 + 0.3 and 0 + 0.2 + 1.3 + 0.3, both 1.8 seconds, so
    // they stay in step; change one and the other must follow.
    std::vector<engine::IntervalAction*> round;
    if (delay > 0) round.push_back(engine::Delay::create(delay));
    round.push_back(engine::Show::create());
    round.push_back(engine::ProgressFromTo::create(seconds, 100, 0));
    round.push_back(engine::Delay::create(wait));
    round.push_back(engine::Hide::create());
    round.push_back(engine::Delay::create(0.3f));
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(round)));
    return arrow;
}
}  // namespace

// ZyFightInfoNode

ZyFightInfoNode* ZyFightInfoNode::create(ZyFriendData* helper) {
    auto* page = new ZyFightInfoNode();
    return engine::finishCreate(page, page->initWithHelper(helper));
}

// Builds the empty page: frame, six labels and the heads, laid out around y0. Names, descriptions
// and pets come only with updataByIndex, so a page must be filled before it is shown. The helper
// may be null.
bool ZyFightInfoNode::initWithHelper(ZyFriendData* helper) {
    if (!engine::Layer::init()) return false;
    m_helper = helper;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point middle = ZyGetScreenPoint(win.width / 2, -50, kZyAlignmentLeft);
    const float y0 = middle.y;
    m_frame = ZyScale9Sprite::create("choseborder1.png");
    if (!m_frame) return false;
    m_frame->setPreferredSize(engine::Size(620, 300));
    m_frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_frame->setPosition(middle);
    addChild(m_frame, 1);
    m_upperTitle =
        pageLabel(this, text(kUpperTitleText), engine::Point(50, y0 + 120), kWhite, false);
    m_upperName = pageLabel(this, "", engine::Point(180, y0 + 120), kGreen, false);
    m_upperDescription = pageLabel(this, "", engine::Point(50, y0 + 70), kWhite, true);
    m_lowerTitle =
        pageLabel(this, text(kLowerTitleText), engine::Point(50, y0 - 65), kWhite, false);
    m_lowerName = pageLabel(this, "", engine::Point(180, y0 - 65), kGreen, false);
    m_lowerDescription = pageLabel(this, "", engine::Point(50, y0 - 108), kWhite, true);
    for (int k = 0; k < kHeads; ++k) {
        ZyPetHeaderCellInList* head = ZyPetHeaderCellInList::create();
        if (!head) return false;
        head->setScale(0.8f);
        // Heads stand 91.6 apart from x = 48, so head 0 is at 48, head 1 at 139.6 and head 2 at
        // 231.2.
        head->setPosition(engine::Point(48 + 91.6f * static_cast<float>(k), y0 - 45));
        // A tap on a head is also a tap on the page.
        head->getHeadButton()->setSwallowTouches(false);
        head->getHeadButton()->setPriorityOffset(kHeadPriorityOffset);
        addChild(head, 3);
        m_heads[k] = head;
    }
    return true;
}

ZyPetHeaderCellInList* ZyFightInfoNode::getHead(int n) const {
    return n >= 0 && n < kHeads ? m_heads[n] : nullptr;
}

int ZyFightInfoNode::getTapCount(int team) const {
    // m_taps is indexed by team although its length is kHeads, so the bound here is the array's
    // and not the number of teams.
    return team >= 0 && team < kHeads ? m_taps[team] : 0;
}

// Null has two causes, no helper at all or a helper without a leader pet. helpType tells them
// apart, giving -1 only in the first case unless the helper's own type is -1.
ZyPetData* ZyFightInfoNode::helperPet() const {
    return m_helper ? m_helper->getLeaderPet() : nullptr;
}

int ZyFightInfoNode::helpType() const { return m_helper ? m_helper->getHelpType() : -1; }

// A missing pet and a pet without a leader skill look the same: the "no skill" text as the name
// and a blank description. Both labels are written in each case, so nothing is left over from an
// earlier state.
void ZyFightInfoNode::showSkill(ZyLabel* name, ZyLabel* description, const ZyPetData* pet) const {
    ZySkill* skill = pet ? pet->getLeaderSkill() : nullptr;
    name->setString(skill ? textOf(skill->getSkillName()) : text(kNoSkillText));
    description->setString(skill ? textOf(skill->getShortTags()) : std::string());
}

void ZyFightInfoNode::showEquipment(ZyLabel* title, ZyLabel* name, ZyLabel* description,
                                    const ZyPetData* pet, int slot) const {
    // An empty slot puts the "no skill" text in the title and blanks the other two labels. With
    // equipment the title carries its name, and the "no skill" text moves to the name label if it
    // has no skill.
    ZyEquipData* equip = pet ? pet->getEquipData(slot) : nullptr;
    if (!equip) {
        title->setString(text(kNoSkillText));
        name->setString("");
        description->setString("");
        return;
    }
    title->setString(textOf(equip->getPetName()));
    // A helper's pet brings its equipment's skills along; an own pet's equipment gives its own.
    ZySkill* skill = pet->getCarriedEquipLeaderSkill(slot);
    if (!skill) skill = equip->getEquipedLeaderSkill();
    name->setString(skill ? textOf(skill->getSkillName()) : text(kNoSkillText));
    description->setString(skill ? textOf(skill->getShortTags()) : std::string());
}

void ZyFightInfoNode::showAdventurer() {
    m_lowerTitle->setString("");
    m_lowerName->setString("");
    m_lowerDescription->setString(text(kAdventurerText));
}

// Gives tap and hold the same callback, with the pet as the argument that petHeadButtonCallBack
// later receives. The pet is dereferenced and n is not checked, so callers pass a real pet and an
// index below kHeads.
void ZyFightInfoNode::showHead(int n, ZyPetData* pet) {
    ZyPetHeaderCellInList* head = m_heads[n];
    head->setCardData(pet);
    head->setHeaderImage(pet->getPetLooks(), pet->getPetProperty(), pet->getPetSubProperty(),
                         pet->getPlusSum());
    const auto callback =
        engine::selector<engine::ObjectSelector>(&ZyFightInfoNode::petHeadButtonCallBack);
    head->setHeaderTouchEvent(this, callback, pet);
    head->setHeaderHoldTouchEvent(this, callback, pet);
}

// Fills the page for one team. The upper texts need the team's leader and the lower ones the
// helper, so each half is written on its own; a team without a leader keeps its upper texts and
// its heads as they are.
void ZyFightInfoNode::updataByIndex(int team) {
    ZyPlayerData* p = player();
    ZyPetData* leader = p ? p->getTeamLeaderByTeamIndex(team) : nullptr;
    if (leader) {
        m_upperTitle->setString(text(kUpperTitleText));
        showSkill(m_upperName, m_upperDescription, leader);
    }
    if (m_helper) {
        const int type = helpType();
        if (type == kFriend || type == kUnionFriend) {
            m_lowerTitle->setString(text(kLowerTitleText));
            // A helper without a leader pet lends no leader skill.
            showSkill(m_lowerName, m_lowerDescription, helperPet());
        } else {
            showAdventurer();
        }
    }
    // Past this point p cannot be null, because a leader is only found through it; the loop below
    // relies on that.
    if (!leader) return;
    showHead(0, leader);
    for (int slot = 1; slot < ZyPlayerData::kTeamSlots; ++slot)
        if (ZyPetData* pet = p->getTeamPetByTeamNo(team, slot)) showHead(slot, pet);
    ZyPetHeaderCellInList* helperHead = m_heads[kHelperHead];
    if (ZyPetData* pet = helperPet()) {
        showHead(kHelperHead, pet);
        helperHead->setVisible(true);
    } else {
        // Nothing to show or to open.
        helperHead->setVisible(false);
        helperHead->setHeaderTouchEvent(nullptr, nullptr, nullptr);
        helperHead->setHeaderHoldTouchEvent(nullptr, nullptr, nullptr);
    }
}

void ZyFightInfoNode::updateSkillState() {
    ZyPlayerData* p = player();
    const int team = p ? p->getCurrentTeamIndex() : 0;
    if (team < 0 || team >= kHeads) return;
    // Each tap moves on to the next of three views. After entering, the first tap gives 1 and
    // shows equipment slot 1, the second gives 2 and shows slot 0, the third gives 0 and returns
    // to the leader skills. The count belongs to the player's current team, which glideLogic keeps
    // equal to the page on screen.
    const int n = ++m_taps[team] % 3;
    ZyPetData* leader = p ? p->getTeamLeaderByTeamIndex(team) : nullptr;
    ZyPetData* lent = helperPet();
    if (n == 0) {
        m_upperTitle->setString(text(kUpperTitleText));
        showSkill(m_upperName, m_upperDescription, leader);
        m_lowerTitle->setString(text(kLowerTitleText));
        showSkill(m_lowerName, m_lowerDescription, lent);
    } else {
        const int slot = n == 1 ? 1 : 0;
        showEquipment(m_upperTitle, m_upperName, m_upperDescription, leader, slot);
        showEquipment(m_lowerTitle, m_lowerName, m_lowerDescription, lent, slot);
    }
    // Comes last because the branches above have just written skill or equipment texts into the
    // lower half. For an adventurer these are replaced by the fixed text, whatever the tap count.
    if (helpType() == kAdventurer) showAdventurer();
}

void ZyFightInfoNode::petHeadButtonCallBack(engine::Object* card) {
    auto* shown = dynamic_cast<ZyCardData*>(card);
    // The object is the pet that showHead registered. Step 807 waits for a swipe, so a head opens
    // nothing then.
    if (!shown || tutorialStep() == 807) return;
    ZyNavigationController* controller = navigationOf(this);
    if (!controller) return;
    // The detail is added to the controller and not to the page, so it does not slide along with
    // the row of pages.
    if (ZyPetInfoDetail* detail = ZyPetInfoDetail::create(shown, false))
        controller->addChild(detail, kDetailZOrder);
}

void ZyFightInfoNode::onEnter() {
    // The next tap after entering then starts the round at equipment slot 1 again, for whichever
    // team.
    std::fill(m_taps, m_taps + kHeads, 0);
    engine::Layer::onEnter();
}

void ZyFightInfoNode::onExit() {
    std::fill(m_taps, m_taps + kHeads, 0);
    engine::Layer::onExit();
}

// ZyFightInfo

ZyFightInfo* ZyFightInfo::create(ZySecondLevel* stage, ZyFriendData* helper, ZyFirstLevel* map) {
    auto* screen = new ZyFightInfo();
    return engine::finishCreate(screen, screen->initWithStage(stage, helper, map));
}

float ZyFightInfo::windowWidth() const {
    return engine::Director::getInstance()->getWinSize().width;
}

bool ZyFightInfo::initWithStage(ZySecondLevel* stage, ZyFriendData* helper, ZyFirstLevel* map) {
    if (!ZyLayer::init()) return false;
    m_stage = stage;
    m_helper = helper;
    m_map = map;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);

    // A null map or stage leaves its label empty and the screen still opens. Only
    // fightButtonCallBack insists on a stage.
    m_mapName = ZyLabel::create(map ? textOf(map->getLevelName()) : std::string(), kTextFont,
                                kNameFontSize);
    m_mapName->setAnchorPoint(engine::Point(0, 0.5f));
    m_mapName->setPosition(ZyGetScreenPoint(110, 180, kZyAlignmentLeft));
    addChild(m_mapName, 2);
    m_stageName = ZyLabel::create(stage ? textOf(stage->getLevelName()) : std::string(), kTextFont,
                                  kNameFontSize);
    m_stageName->setAnchorPoint(engine::Point(1, 0.5f));
    m_stageName->setHorizontalAlignment(engine::TextAlignment::Right);
    m_stageName->setPosition(ZyGetScreenPoint(520, 130, kZyAlignmentLeft));
    addChild(m_stageName, 2);
    const std::pair<const char*, engine::Point> marks[] = {{"m_left.png", {80, 180}},
                                                           {"m_right.png", {550, 130}}};
    for (const auto& mark : marks) {
        ZySprite* sprite = picture(mark.first);
        sprite->setScale(0.6f);
        sprite->setPosition(mark.second, kZyAlignmentLeft);
        addChild(sprite, 1);
    }

    m_fightButton = ZyButton::create(
        picture("zysortbutton_normal-139x36.png"), picture("zysortbutton_selected-139x36.png"),
        this, engine::selector<engine::ObjectSelector>(&ZyFightInfo::fightButtonCallBack),
        kFightButtonPriorityOffset);
    if (!m_fightButton) return false;
    m_fightButton->setButtonBMLabelString(text(kFightCaption), engine::Point());
    m_fightButton->setPosition(engine::Point(0, -240), kZyAlignmentCenter);
    addChild(m_fightButton, 4);

    ZyPlayerData* p = player();
    m_shownIndex = p ? p->getCurrentTeamIndex() : 0;
    // Equal indexes mean there is nothing to save: a visit without a swipe sends no team change.
    m_entryIndex = m_shownIndex;
    // A page's place in m_pages is its team index, and getTeamNodeAtIndex depends on it, so pages
    // are added in team order. All of them exist from here on, which is why later code uses the
    // nodes for 0 to kTeams - 1 without a null check.
    for (int i = 0; i < kTeams; ++i) {
        ZyFightInfoNode* page = ZyFightInfoNode::create(helper);
        if (!page) return false;
        page->updataByIndex(i);
        m_pages->addObject(page);
        addChild(page, kPageZOrder);
    }
    // The row is described by where page 0 stands. With a width of 640 and team 1 shown, page 0
    // goes to -640 and page 1 to 0, which is on screen.
    placePages(-static_cast<float>(m_shownIndex) * windowWidth());
    return true;
}

ZyFightInfoNode* ZyFightInfo::getTeamNodeAtIndex(int n) const {
    return n >= 0 && n < kTeams
               ? m_pages->objectAtIndexAs<ZyFightInfoNode>(static_cast<unsigned>(n))
               : nullptr;
}

// Sets the whole row at once from the x of page 0, keeping one window width between neighbours. It
// does not stop running actions, so touchBegan does that before the first call of a drag.
void ZyFightInfo::placePages(float pageZeroX) {
    const float w = windowWidth();
    for (int i = 0; i < kTeams; ++i)
        getTeamNodeAtIndex(i)->setPosition(
            engine::Point(pageZeroX + static_cast<float>(i) * w, m_rowHeight));
}

void ZyFightInfo::movePages(int index, float seconds) {
    // Truncated like the width in glideLogic, so that a settled row rests on exact multiples of
    // the value that method compares with.
    const float w = std::trunc(windowWidth());
    for (int i = 0; i < kTeams; ++i) {
        ZyFightInfoNode* page = getTeamNodeAtIndex(i);
        // A move still running from an earlier glide would pull the page towards its old goal, so
        // it ends before the new one starts.
        page->stopAllActions();
        page->runAction(engine::MoveTo::create(
            seconds, engine::Point(static_cast<float>(i - index) * w, m_rowHeight)));
    }
}

// Picks the page to settle on from the drag's direction and the x of page 0. A long enough drag
// turns to the neighbour in that direction, a shorter one falls back to the nearest page. With a
// width of 640, a drag right from page 1 to x = -540 lies in the range from -640 up to 0 and gives
// page 0.
void ZyFightInfo::glideLogic() {
    const int w = static_cast<int>(windowWidth());
    const int x = static_cast<int>(getTeamNodeAtIndex(0)->getPositionX());
    int index = m_shownIndex;
    bool turned = false;
    if (m_dragDistance >= kTurnDistance) {
        // To the previous page.
        if (x >= 0) {
            index = 0;
            turned = true;
        }
        for (int j = 0; j < kLastPage && !turned; ++j)
            if (-(j + 1) * w <= x && x < -j * w) {
                index = j;
                turned = true;
            }
    } else if (m_dragDistance <= -kTurnDistance) {
        // To the next page; past the last one there is none.
        for (int j = 0; j < kLastPage && !turned; ++j)
            if (-(j + 1) * w < x && x <= -j * w) {
                index = j + 1;
                turned = true;
            }
    }
    if (turned) {
        movePages(index, kTurnSeconds);
        m_dragDistance = 0;
    } else {
        // Back to the nearest page, a position half-way going to the higher one; it is also the
        // page shown, so the team used is always the one on screen.
        const int nearest = static_cast<int>(std::floor(-static_cast<double>(x) / w + 0.5));
        index = std::max(0, std::min(kLastPage, nearest));
        movePages(index, kSnapSeconds);
    }
    m_shownIndex = index;
    // The local data follows the screen at once, but m_entryIndex stays, so the change still
    // counts as unsent until the fight button or onExit deals with it.
    if (ZyPlayerData* p = player()) p->setCurrentTeamIndex(index);
}

void ZyFightInfo::showTeamNumber() {
    // Teams count from 0 here and from 1 on the bar, so index 0 is passed as 1.
    if (ZyNavigationController* controller = getNavigationController())
        controller->getBottomBorder()->setFuncButtonTeamIndex(m_shownIndex + 1);
}

void ZyFightInfo::registerWithTouchDispatcher() {
    // Uses the same kTouchPriority that initWithStage sets on the layer; change both together.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

bool ZyFightInfo::touchBegan(engine::Touch* touch) {
    m_touchStart = touch->getLocation();
    m_touchNow = m_touchStart;
    ZyFightInfoNode* first = getTeamNodeAtIndex(0);
    // A page still gliding stops where it is and follows the finger from there.
    for (int i = 0; i < kTeams; ++i) getTeamNodeAtIndex(i)->stopAllActions();
    // Lines the pages up again behind page 0: a stopped glide leaves them spaced by the truncated
    // width or part-way. The start position is read afterwards, because touchMoved places the row
    // from it and not from the last move.
    placePages(first->getPositionX());
    m_startPageX = first->getPositionX();
    m_dragDistance = 0;
    bHasTransfer = false;
    m_moved = false;
    return true;
}

void ZyFightInfo::touchMoved(engine::Touch* touch) {
    // The row stays put during step 805. The touch can still end as a tap, since bHasTransfer
    // remains false.
    if (tutorialStep() == 805) return;
    m_touchNow = touch->getLocation();
    const float w = windowWidth();
    if (m_touchNow.x < 0 || m_touchNow.x > w) return;
    m_dragDistance = m_touchNow.x - m_touchStart.x;
    // More than one unit of movement makes the touch a drag. The flag holds until the next
    // touchBegan, so bringing the finger back to its start does not turn it into a tap again.
    if (std::fabs(m_dragDistance) > 1) bHasTransfer = true;
    const int x = static_cast<int>(getTeamNodeAtIndex(0)->getPositionX());
    // Past either end the pages follow at a third of the finger's speed.
    const bool free = x <= 0 && static_cast<float>(x) > -static_cast<float>(kLastPage) * w;
    // Whether the row is past an end is judged by its position before this move. Once it is past
    // the first page, a start at 0 and a drag of 90 put page 0 at 30.
    placePages(m_startPageX + (free ? m_dragDistance : m_dragDistance / 3));
    m_moved = true;
}

void ZyFightInfo::touchEnded(engine::Touch* touch) {
    // Keeps the screen alive to the end of the call, as the tutorial steps below could make its
    // owner let go of it while members are still in use.
    engine::RefPtr<ZyFightInfo> keep(this);
    if (!bHasTransfer) {
        ZyFightInfoNode* shown = getTeamNodeAtIndex(m_shownIndex);
        const engine::Point view = touch->getLocationInView();
        const float h = shown->getFrame()->getContentSize().height;
        // The tested point is the view position with y lowered by half the frame's height less 30.
        // With a frame 300 high, a view y of 500 is tested as 500 - 150 + 30 = 380.
        if (shown->getFrame()->boundingBox().containsPoint(
                engine::Point(view.x, view.y - h / 2 + 30)))
            shown->updateSkillState();
    }
    if (!m_moved) m_dragDistance = 0;
    // Runs for a plain tap too: with a distance of 0 it goes to the nearest page, which also
    // finishes a glide that touchBegan stopped. The two calls after it read the m_shownIndex it
    // sets, so they must follow it.
    glideLogic();
    showTeamNumber();
    tutorialAfterGlide();
}

void ZyFightInfo::touchCancelled(engine::Touch* /*touch*/) {
    // A cancelled touch settles the row like an ended one, but it is neither taken as a tap nor
    // passed to the tutorial.
    if (!m_moved) m_dragDistance = 0;
    glideLogic();
    showTeamNumber();
}

void ZyFightInfo::fightButtonCallBack(engine::Object* /*sender*/) {
    engine::RefPtr<ZyFightInfo> keep(this);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // The tutorial loads its own dungeon, so the cost check, the team change and the stage are all
    // left aside.
    if (tutorial->isTutorialRunning()) {
        tutorial->loadTutorialDungeon();
        return;
    }
    ZyPlayerData* p = player();
    if (!p) return;
    // A cost equal to the limit is still allowed.
    if (p->getTeamCost() > p->getMaxDeclineNum()) {
        ZyUiPort::current()->showAlert(text(kCostTooHighText), 30, false);
        return;
    }
    // requestDungeon reads the stage without a check of its own, so this test has to come before
    // both ways that lead there.
    if (!ZY_ASSERT(m_stage)) return;
    ZyNavigationController* controller = getNavigationController();
    if (controller) controller->showNetWorkLoading();
    if (m_shownIndex != m_entryIndex) {
        // The dungeon is made with the team the server holds: it waits for the team's answer.
        p->setCurrentTeamIndex(m_shownIndex);
        ZyDataManager* data = ZyDataManager::sharedInstance();
        // Both callbacks are in place before the request goes out, and one of them continues from
        // here: changeTeamCallback asks for the dungeon, changeTeamRefusedCallback only ends the
        // loading display.
        data->setHttpRequetEventCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyFightInfo::changeTeamCallback),
            ZyDataManager::kEventChangeTeam);
        data->setRefusalCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyFightInfo::changeTeamRefusedCallback),
            ZyDataManager::kEventChangeTeam);
        if (data->requestChangePetTeam()) return;
        // On false no answer is awaited: both callbacks are withdrawn, the team counts as saved
        // and the dungeon is requested at once.
        data->clearCallback(ZyDataManager::kEventChangeTeam);
        data->setRefusalCallBack(nullptr, nullptr, ZyDataManager::kEventChangeTeam);
        m_entryIndex = m_shownIndex;
    }
    requestDungeon();
}

void ZyFightInfo::changeTeamCallback(engine::Object* /*answer*/) {
    ZyDataManager::sharedInstance()->setRefusalCallBack(nullptr, nullptr,
                                                        ZyDataManager::kEventChangeTeam);
    // Marks the team as saved, so that saveChangedTeam does not send it once more when the battle
    // replaces this screen.
    m_entryIndex = m_shownIndex;
    requestDungeon();
}

void ZyFightInfo::changeTeamRefusedCallback(engine::Object* /*answer*/) {
    // The server kept the old team: no fight with the new one. The choice stays unsaved, so the
    // next fight or leaving sends it again.
    if (ZyNavigationController* controller = getNavigationController())
        controller->hideNetWorkLoading();
}

void ZyFightInfo::requestDungeon() {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // Blanks the notice text that onEnter set.
    data->setClientNoticeData("");
    ZyNavigationController* controller = getNavigationController();
    if (controller) controller->showNetWorkLoading();
    data->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyFightInfo::requestDungeonDataCallback),
        ZyDataManager::kEventDungeon);
    // Without a helper the request carries an empty role id.
    engine::String* roleId = m_helper ? m_helper->getRoleId() : nullptr;
    data->requestDungeonData(m_stage->getMapId(), m_stage->getPositionId(), textOf(roleId));
}

void ZyFightInfo::requestDungeonDataCallback(engine::Object* answer) {
    // replaceLayer at the end can drop the last other reference to this screen.
    engine::RefPtr<ZyFightInfo> keep(this);
    if (ZyNavigationController* controller = getNavigationController())
        controller->hideNetWorkLoading();
    auto* value = dynamic_cast<engine::Integer*>(answer);
    // An answer that is no Integer, or is 0, leaves the player on this screen with the loading
    // display gone, free to press the button again.
    if (!value || value->getValue() == 0) return;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyDungeonData* dungeon = data->getDungeonData();
    // Without dungeon data the cost is 0 and the power stays untouched. Otherwise the cost is
    // taken off the local value here: power 3 and cost 5 give 0, not -2.
    const int cost = dungeon ? dungeon->getPowerDecline() : 0;
    if (ZyPlayerData* p = player(); p && cost != 0)
        // Never below nothing, whatever the server's balance.
        p->setRolePower(std::max(0, p->getRolePower() - cost));
    SceneManager::sharedInstance()->replaceLayer(ZyBattleScene::create());
}

void ZyFightInfo::saveChangedTeam() {
    if (m_shownIndex == m_entryIndex) return;
    // Set before the request, so a second call finds the indexes equal and sends nothing. No
    // callbacks are registered here, as the screen is on its way out.
    m_entryIndex = m_shownIndex;
    if (ZyPlayerData* p = player()) p->setCurrentTeamIndex(m_shownIndex);
    ZyDataManager::sharedInstance()->requestChangePetTeam();
}

void ZyFightInfo::addGuideMask(float w, float h, const engine::Point& at, int arrow, int frame) {
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!screen || !mask) return;
    mask->setHoleCompletesStep(false);
    mask->onSetSpriteAndPosition(w, h, at, arrow, nullptr, frame);
    // The mask sits on the running layer and is found again only by its tag, so the earlier one
    // goes first and there is one at a time.
    screen->removeChildByTag(kGuideMaskTag);
    screen->addChild(mask, kGuideMaskZOrder, kGuideMaskTag);
}

void ZyFightInfo::showSwipeLesson() {
    const float w = windowWidth();
    addGuideMask(w, 320, ZyGetScreenPoint(0, -190, kZyAlignmentLeft), kZyArrowNone, kPlainMask);
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    // addGuideMask returns nothing and may have added nothing, so the mask is looked up by tag.
    // The caption becomes its child and goes away with it.
    if (engine::Node* mask = screen ? screen->getChildByTag(kGuideMaskTag) : nullptr) {
        ZyLabel* caption = ZyLabel::create(text(kSwipeLessonText), kTextFont, 38);
        caption->setColor(kLessonColor);
        caption->setPosition(ZyGetScreenPoint(0, 30, kZyAlignmentCenter));
        // One round is 0.3 + 1.1 + 0.4 = 1.8 seconds, the same as a round of either arrow.
        caption->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeIn::create(0.3f), engine::Delay::create(1.1f),
                                      engine::FadeOut::create(0.4f)})));
        mask->addChild(caption, 5);
    }
    // The arrows are children of this screen and not of the mask, so removing the mask leaves
    // them. Those of an earlier lesson are cleared here, by tag.
    removeChildByTag(kLeftArrowTag);
    removeChildByTag(kRightArrowTag);
    if (engine::ProgressTimer* left = lessonArrow("stoneboard_arrow1.png", 0.2f, 0.1f, 1.2f)) {
        left->setAnchorPoint(engine::Point(0, 0.5f));
        left->setPosition(ZyGetScreenPoint(-300, 30, kZyAlignmentCenter));
        addChild(left, kArrowZOrder, kLeftArrowTag);
    }
    if (engine::ProgressTimer* right = lessonArrow("stoneboard_arrow2.png", 0, 0.2f, 1.3f)) {
        right->setAnchorPoint(engine::Point(1, 0.5f));
        right->setPosition(ZyGetScreenPoint(300, 30, kZyAlignmentCenter));
        right->setScaleX(kArrowStretch);
        addChild(right, kArrowZOrder, kRightArrowTag);
    }
    g_tutorialInitTeamIndex = m_shownIndex;
}

// Sets up the display for the current step. onEnter calls it directly with null and the
// notification calls it after that; the argument is unused, since the step is read from the
// manager.
void ZyFightInfo::updateTutorialShow(engine::Object* /*notification*/) {
    if (tutorialStep() >= kZyTutorialStepOver) return;
    ZyTutorialGuide* guide = ZyTutorialGuide::sharedInstance();
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    switch (tutorialStep()) {
    case 804:
    case 806:
        if (screen) screen->removeChildByTag(kGuideMaskTag);
        guide->showTutorialDialog();
        break;
    case 805:
        guide->removeTouchLayer();
        addGuideMask(80, 80, ZyGetScreenPoint(322, -96, kZyAlignmentLeft), kZyArrowTop,
                     kZyMaskFrameCircle);
        break;
    case 807:
        guide->removeTouchLayer();
        showSwipeLesson();
        break;
    case 808: guide->removeTouchLayer(); break;
    default: break;
    }
}

// Looks at where the row settled. In step 807, landing on another team opens the dialog and turns
// the arrows round for the way back; in step 808, coming back to the first team removes the arrows
// and sets the next mask.
void ZyFightInfo::tutorialAfterGlide() {
    const ZyTutorialStep step = tutorialStep();
    if (step == 807 && m_shownIndex != g_tutorialInitTeamIndex) {
        ZyTutorialGuide::sharedInstance()->showTutorialDialog();
        if (engine::Node* left = getChildByTag(kLeftArrowTag)) {
            left->setPosition(ZyGetScreenPoint(300, 30, kZyAlignmentCenter));
            // A negative scale mirrors an arrow about its anchor. The left arrow is anchored at
            // its left edge, so from x = 300 it now reaches inwards; the right one does the same
            // from -300.
            left->setScaleX(-1);
        }
        if (engine::Node* right = getChildByTag(kRightArrowTag)) {
            right->setPosition(ZyGetScreenPoint(-300, 30, kZyAlignmentCenter));
            right->setScaleX(-kArrowStretch);
        }
    } else if (step == 808 && m_shownIndex == g_tutorialInitTeamIndex) {
        removeChildByTag(kLeftArrowTag);
        removeChildByTag(kRightArrowTag);
        // The numbers go with the fight button's place at (0, -240): -70 is half of 140 to its
        // left and -270 is half of 60 below it. Moving the button means moving this mask.
        addGuideMask(140, 60, ZyGetScreenPoint(-70, -270, kZyAlignmentCenter), kZyArrowTop,
                     kZyMaskFrameCircle);
    }
}

void ZyFightInfo::onEnter() {
    ZyLayer::onEnter();
    ZyPlayerData* p = player();
    // Read afresh on each entry, as the current team may have changed since the screen was built.
    // The row, the shown page and the team number below all follow from it.
    m_entryIndex = p ? p->getCurrentTeamIndex() : 0;
    m_shownIndex = m_entryIndex;
    const float w = windowWidth();
    for (int i = 0; i < kTeams; ++i)
        getTeamNodeAtIndex(i)->setPosition(
            ZyGetScreenPoint(static_cast<float>(i - m_entryIndex) * w, 0, kZyAlignmentBottomLeft));
    getTeamNodeAtIndex(m_shownIndex)->updataByIndex(m_shownIndex);
    setNavigationTitle(text(kTitleText));
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        bar->setFuncButtonTitleVisible(true);
        bar->setFuncButtonState(kZyButtonStateDisabled);
    }
    showTeamNumber();
    if (ZyTutorialManager::sharedInstance()->isTutorialRunning()) {
        // Shows the step that is already current, then the observer takes over for the following
        // ones.
        updateTutorialShow(nullptr);
        engine::NotificationCenter::getInstance()->addObserver(
            this, engine::selector<engine::NotificationSelector>(&ZyFightInfo::updateTutorialShow),
            kTutorialNextStepNotification);
        m_observing = true;
    }
    ZyDataManager::sharedInstance()->setClientNoticeData(text(kNoticeText));
}

void ZyFightInfo::onExit() {
    // Tests the flag and not the tutorial's state, because the tutorial may have ended since
    // onEnter and the observer must still be removed.
    if (m_observing) {
        engine::NotificationCenter::getInstance()->removeObserver(this,
                                                                  kTutorialNextStepNotification);
        m_observing = false;
    }
    // Sends a team chosen by swiping but not yet saved. After a fight started with a saved team
    // the indexes are equal and nothing goes out.
    saveChangedTeam();
    ZyLayer::onExit();
}
