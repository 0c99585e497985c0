// The result screen: layout, slides, count-ups, the experience bar with its messages, the answer
// applied to the player, the closing story, the helper dialog and the way back.
#include "Battle/ZyBattleClear.h"

#include <algorithm>

#include "Activity/ZyActivity.h"
#include "Battle/UI/ZyTiledView.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyDungeonData.h"
#include "Global/Data/ZyFriendData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Data/ZyUserSettingData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZyScale9Sprite.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyNumbers.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyFirstLevelList.h"
#include "PvE/ZyFriendCellinPopMenu.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZyMapInfoHelper.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

const char* const kLayoutFile = "battleClear_ccb.ccbi";
const char* const kFont = "JLinXin.ttf";
const float kSlideSeconds = 0.5f;
const int kClosingStory = 3;
const int kChapterActivity = 0;
const int kChapterWorldMap = -1;
const int kChapterWithoutNotice = 7;
// This chapter goes to the map list even when the main-line steps would call for the branch
// notice.
const int kBranchNoticeMapStep = 1020;

std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// A frame of the loaded sheets, else the picture file.
ZySprite* frameOrFile(const std::string& name) {
    // Unlike the tiles' helper of the same name, this one can return null, so the bar's fill is
    // checked before use.
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    return ZySprite::create(name);
}

engine::Label* labelOf(engine::Node* layout, int tag) {
    // Gives null both for a missing tag and for a node that is not a label. setText() and slide()
    // pass over null, so a layout lacking some labels still works.
    return dynamic_cast<engine::Label*>(layout->getChildByTag(tag));
}

void setText(engine::Label* label, const std::string& text) {
    if (label) label->setString(text);
}

float share(int part, int whole) {
    // A percentage: 30 of 120 gives 25. A whole of 0 or less gives 0 instead of a division by
    // zero.
    return whole > 0 ? static_cast<float>(part) * 100.0f / static_cast<float>(whole) : 0;
}

int gainOf(int now, int before) {
    // Two ints can lie further apart than an int can hold, so the difference is taken in 64 bits
    // and then clamped. It may be negative, which the callers have to allow for.
    return ZyClampToInt(static_cast<int64_t>(now) - static_cast<int64_t>(before));
}

}  // namespace

void recursePauseSchedulerAndActionsOfNode(engine::Node* node) {
    // Ends the recursion for a child that is not a node, since the cast below then gives null, and
    // lets callers pass a layout that was not loaded.
    if (!node) return;
    // Pausing a node does not pause its children, hence the walk through the whole tree.
    node->pauseSchedulerAndActions();
    engine::Array* children = node->getChildren();
    for (unsigned i = 0; i < children->count(); ++i)
        recursePauseSchedulerAndActionsOfNode(
            dynamic_cast<engine::Node*>(children->objectAtIndex(i)));
}

void recurseResumeSchedulerAndActionsOfNode(engine::Node* node) {
    if (!node) return;
    // Resumes whatever it reaches without asking who paused it, so a node in the tree that was
    // paused for another reason starts running too.
    node->resumeSchedulerAndActions();
    engine::Array* children = node->getChildren();
    for (unsigned i = 0; i < children->count(); ++i)
        recurseResumeSchedulerAndActionsOfNode(
            dynamic_cast<engine::Node*>(children->objectAtIndex(i)));
}

// ----- rules -----

int ZyBattleClear::helpPointsOf(const ZyFriendData* helper) {
    if (!helper || helper->hasHelped()) return 0;
    // A helper who has already helped earns nothing; otherwise type 2 is worth 5 points and the
    // other types 10. onOk() shows this number in its dialog.
    return helper->getHelpType() == 2 ? 5 : 10;
}

ZyBattleClear::ExitRoute ZyBattleClear::exitRouteFor(int chapterId, int mainLinePositionStep,
                                                     int mainLineMapStep) {
    // The two special chapters are decided first, whatever the steps are. After them, position
    // step 1 with map step 1020 gives the branch notice for chapter 3, but the map list for
    // chapter 7.
    if (chapterId == kChapterActivity) return kExitActivity;
    if (chapterId == kChapterWorldMap) return kExitWorldMap;
    if (mainLinePositionStep == 1 && mainLineMapStep == kBranchNoticeMapStep &&
        chapterId != kChapterWithoutNotice)
        return kExitBranchNotice;
    return kExitMapList;
}

bool ZyBattleClear::passesLevelFive(int keptLevel, int newLevel) {
    if (newLevel > 100 || newLevel <= keptLevel) return false;
    // Looks at the levels gained, without the kept one: from 4 to 6 passes level 5, from 5 to 6
    // passes none. Starting at 1 or above keeps level 0, which also divides by 5, from counting.
    for (int level = std::max(keptLevel + 1, 1); level <= newLevel; ++level)
        if (level % 5 == 0) return true;
    return false;
}

bool ZyBattleClear::CountUp::step(float dt) {
    // The counter grows by a fixed step per tick, not by time, so the time limit ends a count
    // whose gain is too large to reach. A gain of 0 or less ends on the first tick when the step
    // is positive.
    counter += kCountStep;
    elapsed += dt;
    if (counter < gain && elapsed < kCountSeconds) {
        setText(label, ZySafeFormat("%03d", counter));
        return false;
    }
    // Writes the exact gain, since the last step may have overshot it or the time may have run out
    // below it. Returning true tells the caller to unschedule its timer.
    setText(label, ZySafeFormat("%d", gain));
    elapsed = 0;
    return true;
}

// ----- making -----

ZyBattleClear* ZyBattleClear::create(ZyBattleSuccessData* answer) {
    auto* screen = new ZyBattleClear();
    return engine::finishCreate(screen, screen->initWithData(answer));
}

ZyBattleClear::~ZyBattleClear() {
    // These releases match the retain() calls in setBattleSuccessData() and initWithData(); no
    // retain() was called on the layout, so it is only taken out of its parent.
    if (m_answer) m_answer->release();
    if (m_tiles) m_tiles->release();
    if (m_layout) m_layout->removeFromParent();
}

void ZyBattleClear::setBattleSuccessData(ZyBattleSuccessData* answer) {
    if (answer == m_answer) return;
    // The new answer is retained before the old one is released, so it survives even if the old
    // one was all that held it.
    if (answer) answer->retain();
    if (m_answer) m_answer->release();
    m_answer = answer;
    // Kept apart from the answer because showReward() clears it once the map reward has been
    // announced.
    m_mapClearReward = answer && answer->hasMapClearReward();
}

bool ZyBattleClear::initWithData(ZyBattleSuccessData* answer) {
    // A screen without an answer is refused here, which is why later methods use m_answer without
    // checking it.
    if (!ZyLayer::init() || !answer) return false;
    setSwallowEvent(true);
    setBattleSuccessData(answer);
    if (ZyMainBorder* border = ZyMainBorder::create()) addChild(border);
    const engine::Size win = winSize();

    m_layout = ZyEffectManager::GET_CCBI_Node(kLayoutFile);
    if (m_layout) {
        addChild(m_layout);
        m_okButton = dynamic_cast<ZyButton*>(m_layout->getChildByTag(kOkButtonTag));
        if (m_okButton) {
            m_okButton->setButtonImage(frameOrFile("zysortbutton_normal-179x46.png"),
                                       frameOrFile("zysortbutton_selected-179x46.png"), nullptr);
            m_okButton->setButtonBMLabelString(disStr(61), engine::Point());
            m_okButton->setTouchEventCallBack(
                this, engine::selector<engine::ObjectSelector>(&ZyBattleClear::onOk));
            m_okButton->setCallbackParamater(this);
        }
        m_coinsLabel = labelOf(m_layout, kCoinsTag);
        m_mapNameLabel = labelOf(m_layout, kMapNameTag);
        m_stageNameLabel = labelOf(m_layout, kStageNameTag);
        m_expLabel = labelOf(m_layout, kExpTag);
        m_expNeedLabel = labelOf(m_layout, kExpNeedTag);
        engine::Node* frame = m_layout->getChildByTag(kBarFrameTag);
        if (frame) frame->setScale(2.3f);
        engine::Sprite* fill = frameOrFile("experience_bar_color2.png");
        if (fill && (m_expBar = engine::ProgressTimer::create(fill))) {
            m_expBar->setType(engine::ProgressTimerType::Bar);
            // Fixed at the left edge and changing only in x, the bar fills from left to right at
            // full height.
            m_expBar->setMidpoint(engine::Point(0, 0.5f));
            m_expBar->setBarChangeRate(engine::Point(1, 0));
            m_expBar->setScaleX(2.0f);
            // A placeholder: onEnter() sets the player's real share before the bar slides in.
            m_expBar->setPercentage(100);
            m_expBar->setAnchorPoint(engine::Point(0.5f, 0.5f));
            if (frame) m_expBar->setPosition(frame->getPosition());
            m_layout->addChild(m_expBar);
        }
        if (engine::Node* over = m_layout->getChildByTag(kOverBarTag))
            m_layout->reorderChild(over, 2);
        if (ZyScale9Sprite* board = ZyScale9Sprite::create("choseborder1.png")) {
            // Scales the top margin to the screen height: at 960 the board's top is at 910, at
            // 1136 it is at about 1040. The x of 1.5 widths is the middle of the screen, because
            // the layout is placed one width to the left and the board itself does not slide.
            const float r = win.height / 960;
            board->setAnchorPoint(engine::Point(0.5f, 1));
            board->setContentSize(engine::Size(600, win.height - 50));
            board->setPosition(1.5f * win.width, win.height - 50 * r - 200 * (r - 1));
            m_layout->addChild(board, -1);
        }
    } else {
        engine::log("ZyBattleClear: cannot read %s", kLayoutFile);
    }

    if (ZyLabel* title = ZyLabel::create(disStr(62), kFont, 50)) {
        title->setPosition(win.width / 2, win.height - 92);
        addChild(title);
    }

    m_tiles = ZyTiledView::create();
    // Retained because the view becomes a child only when the layout was loaded; the destructor
    // releases it either way.
    m_tiles->retain();
    m_tiles->initSelfWithContentSize(engine::Size(520, 180));
    engine::Array* cards = answer->getNewCards();
    for (unsigned i = 0; cards && i < cards->count(); ++i) {
        auto* card = dynamic_cast<ZyCardData*>(cards->objectAtIndex(i));
        ZyBattleClearAutoTiled* tile = card ? ZyBattleClearAutoTiled::create() : nullptr;
        if (!tile) continue;
        // Must come before placeTile(), which multiplies the first tile's size by its scale to
        // space the grid.
        tile->setScale(0.8f);
        tile->setupPethead(card->getPetLooks(), card->getPetProperty(), card->getPetSubProperty(),
                           card->getPlusSum());
        tile->setupPetRarity(card->getPetStartLev());
        m_tiles->addTile(tile);
    }
    if (cards) ZyPetHandBookHelper::sharedInstance()->updatePetIsGeted(cards);
    m_tiles->placeTile();
    if (m_layout) {
        // The height is known only after placeTile(). Subtracting it holds the grid's top edge at
        // 310, so more rows reach further down.
        m_tiles->setPosition(62, 310 - m_tiles->getContentSize().height);
        m_layout->addChild(m_tiles);
        // Puts the layout one screen width to the left, out of sight; its parts then slide in one
        // by one. Vertically it is centred for a height of 960: a screen of 1136 shifts it by 88.
        m_layout->setPosition(
            ZyGetScreenPoint(-win.width, (win.height - 960) / 2, kZyAlignmentBottomLeft));
    }
    return true;
}

// ----- entering -----

void ZyBattleClear::slide(engine::Node* node, engine::IntervalAction* then) {
    // Callers can pass a lookup's result directly. With a null node the follow-up action is
    // dropped as well, so onEnter() starts the counts itself when a label is missing.
    if (!node) return;
    engine::IntervalAction* move =
        engine::MoveBy::create(kSlideSeconds, engine::Point(winSize().width, 0));
    // The move of one screen width cancels the layout's offset and ends at the node's intended
    // place; the follow-up starts only after that.
    node->runAction(then ? engine::Sequence::create({move, then}) : move);
}

void ZyBattleClear::onEnter() {
    ZyLayer::onEnter();
    // A node can enter the scene more than once; the flag keeps the answer from being applied and
    // the slides from being run a second time.
    if (m_entered) return;
    m_entered = true;
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    if (player) {
        // These are the values from before the battle's answer. They have to be read before
        // applyAnswer() overwrites them, because the gains, the number of level-ups and the
        // level-five check are all measured against them.
        m_keptCoins = player->getRoleGil();
        m_keptTotalExp = player->getRoleTotoleExp();
        m_keptPowerMax = player->getRolePowerMax();
        m_keptCostLimit = player->getMaxDeclineNum();
        m_keptFriendMax = player->getMaxFriendsNum();
        m_keptLevel = player->getRoleLevel();
    }
    ZyEffectManager::sharedInstance()->addAnimationResources(kEffectBattleClearFire);

    if (!m_layout) {
        // Without its layout the screen has nothing to show and no OK button: it takes the
        // answer and leaves.
        applyAnswer();
        leaveNextFrame();
        return;
    }
    const float W = winSize().width;
    // The button is moved into place at once instead of sliding, so it does not wait for the
    // animations.
    if (m_okButton)
        m_okButton->setPosition(m_okButton->getPositionX() + W, m_okButton->getPositionY());
    engine::String* map = m_answer->getMapName();
    engine::String* stage = m_answer->getStageName();
    setText(m_mapNameLabel, map ? map->getCString() : "");
    setText(m_stageNameLabel, stage ? stage->getCString() : "");
    slide(m_mapNameLabel);
    slide(m_stageNameLabel);
    for (int tag : kNameDecorationTags) slide(m_layout->getChildByTag(tag));

    // A fresh counter each, since step() resets only the elapsed time. The answer carries totals,
    // not gains: with 1000 coins kept and 1250 in the answer the label counts to 250.
    m_coins = CountUp();
    m_coins.label = m_coinsLabel;
    m_coins.gain = gainOf(m_answer->getRoleCoin(), m_keptCoins);
    m_exp = CountUp();
    m_exp.label = m_expLabel;
    m_exp.gain = gainOf(m_answer->getRoleExperience(), m_keptTotalExp);
    setText(m_coinsLabel, "0");
    setText(m_expLabel, "0");
    // The count begins when the label has arrived, not while it is still sliding.
    slide(m_coinsLabel, engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                               &ZyBattleClear::startCoinCountUp)));
    slide(m_layout->getChildByTag(kCoinCaptionTag));
    slide(m_expLabel, engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                             &ZyBattleClear::startExpCountUp)));
    slide(m_layout->getChildByTag(kExpCaptionTag));
    // A layout without its labels still counts, on the screen's own timer.
    if (!m_coinsLabel) startCoinCountUp();
    if (!m_expLabel) startExpCountUp();

    if (player) {
        // The bar starts from the player's old share, so this has to run before the two setters
        // below store the new experience values.
        if (m_expBar)
            m_expBar->setPercentage(
                share(player->getRoleCurrentLevelExp(), player->getRoleCurrentLevelMaxExp()));
        player->setRoleCurrentLevelExp(m_answer->getLevelHasExperience());
        player->setRoleCurrentLevelMaxExp(m_answer->getLevelExperience());
    }
    slide(m_layout->getChildByTag(kBarFrameTag));
    slide(m_layout->getChildByTag(kOverBarTag));
    // One long sequence on the bar itself drives the level-ups, the reward messages and the final
    // slides.
    if (m_expBar) m_expBar->runAction(barSequence());

    applyAnswer();
    // The new cards join the bag, which tells nobody: the refresh stays.
    SceneManager::sharedInstance()->updateAllHeadInfo();
    // Comes last so that the slides and the bar's sequence already exist and can be paused while
    // the story is on screen.
    pauseAndShowAdv();
}

void ZyBattleClear::applyAnswer() {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    if (!player) return;
    const ZyBattleSuccessData* a = m_answer;
    // Seen whole: a refresh between the stamina's maximum and the stamina would draw the second's
    // countdown from half the change.
    ZyPlayerNoticeHold hold(player);
    // Only what the answer carried: a field it left out keeps the player's own value.
    auto apply = [a](const char* key, auto set, int value) {
        // The setter is passed in as a function, so this one check covers each field that goes
        // through the helper.
        if (a->carries(key)) set(value);
    };
    apply(
        "role_level", [player](int v) { player->setRoleLevel(v); }, a->getRoleLevel());
    apply(
        "role_coin", [player](int v) { player->setRoleGil(v); }, a->getRoleCoin());
    apply(
        "role_mstone", [player](int v) { player->setRoleMStone(v); }, a->getRoleMStone());
    apply(
        "max_power_num", [player](int v) { player->setRolePowerMax(v); }, a->getMaxPower());
    apply(
        "role_power", [player](int v) { player->setRolePower(v); }, a->getRolePower());
    apply(
        "max_decline_num", [player](int v) { player->setMaxDeclineNum(v); }, a->getMaxDecline());
    apply(
        "role_experience", [player](int v) { player->setRoleTotoleExp(v); },
        a->getRoleExperience());
    apply(
        "role_dung_map_step.0", [player](int v) { player->setPrincipal_LineMapStep(v); },
        a->getPrincipalMapStep());
    apply(
        "role_dung_position_step.0", [player](int v) { player->setPrincipal_LinePositionStep(v); },
        a->getPrincipalPositionStep());
    apply(
        "role_dung_map_step.1", [player](int v) { player->setBranch_LineMapStep(v); },
        a->getBranchMapStep());
    apply(
        "role_dung_position_step.1", [player](int v) { player->setBranch_LinePositionStep(v); },
        a->getBranchPositionStep());
    if (a->carries("role_time_limit_dung")) player->setActivityProgress(a->getTimeLimitProgress());
    apply(
        "role_help_point", [player](int v) { player->setRoleHelpPoint(v); }, a->getRoleHelpPoint());
    // The player's limit is capped at kFriendMaxCap, whatever the answer says.
    apply(
        "role_friend_max",
        [player](int v) { player->setMaxFriendsNum(std::min(v, kFriendMaxCap)); },
        a->getFriendMax());
    player->addNewPets(a->getNewCards());
    // Compares with the level kept in onEnter(), because the player already has the new one by
    // now. exitBattle() reads the flag to show its alert.
    m_levelFive = a->carries("role_level") && passesLevelFive(m_keptLevel, a->getRoleLevel());
}

engine::IntervalAction* ZyBattleClear::barSequence() {
    std::vector<engine::IntervalAction*> parts;
    parts.push_back(engine::MoveBy::create(kSlideSeconds, engine::Point(winSize().width, 0)));
    // Held between 0 and 100: a lower level in the answer plays no level-up, and a huge one cannot
    // build an endless sequence.
    const int levels = std::max(0, std::min(gainOf(m_answer->getRoleLevel(), m_keptLevel), 100));
    // From level 10 to 12 this runs twice: fill to 100 in one second, message, two seconds' wait,
    // back to empty. The first round calls showLevelUp(), the second showLastLevelUp(), which also
    // lists the raised limits.
    for (int i = 0; i < levels; ++i) {
        parts.push_back(engine::ProgressTo::create(1, 100));
        parts.push_back(engine::CallFunction::create(
            this,
            engine::selector<engine::VoidSelector>(i + 1 == levels ? &ZyBattleClear::showLastLevelUp
                                                                   : &ZyBattleClear::showLevelUp)));
        parts.push_back(engine::Delay::create(2));
        // A duration of 0 empties the bar at once, so the next fill starts from the left instead
        // of running backwards.
        parts.push_back(engine::ProgressTo::create(0, 0));
        parts.push_back(engine::CallFunction::create(
            this, engine::selector<engine::VoidSelector>(&ZyBattleClear::barToZero)));
    }
    // After level-ups this fills from 0 to the share of the new level; without any it moves
    // straight from the old share.
    parts.push_back(engine::ProgressTo::create(
        0.4f, share(m_answer->getLevelHasExperience(), m_answer->getLevelExperience())));
    // Leaves time for the messages before. After a level-up the first reward waits 3 seconds and
    // the second 4 more; without one the waits are 2 and 3.
    float t = levels > 0 ? 2 : 1;
    // Counted while the sequence is built, so showReward() clearing the flag later does not change
    // how many messages are shown.
    const int rewards = (m_answer->isFirstPass() ? 1 : 0) + (m_mapClearReward ? 1 : 0);
    for (int i = 0; i < rewards; ++i) {
        parts.push_back(engine::Delay::create(t + 1));
        t += 1;
        parts.push_back(engine::CallFunction::create(
            this, engine::selector<engine::VoidSelector>(&ZyBattleClear::showReward)));
    }
    // The number is written before the label slides in, so it does not change in view.
    parts.push_back(engine::CallFunction::create(
        this, engine::selector<engine::VoidSelector>(&ZyBattleClear::updateExpNeed)));
    parts.push_back(engine::CallFunction::create(
        this, engine::selector<engine::VoidSelector>(&ZyBattleClear::slideExpNeedAndTiles)));
    return engine::Sequence::create(parts);
}

void ZyBattleClear::startCoinCountUp() {
    // The timer belongs to the screen and not to the label, so the count also runs without a
    // label, and pausing the screen for the story stops it.
    schedule(engine::selector<engine::TickSelector>(&ZyBattleClear::coinCountUp));
}

void ZyBattleClear::startExpCountUp() {
    schedule(engine::selector<engine::TickSelector>(&ZyBattleClear::expCountUp));
}

void ZyBattleClear::coinCountUp(float dt) {
    if (m_coins.step(dt))
        unschedule(engine::selector<engine::TickSelector>(&ZyBattleClear::coinCountUp));
}

void ZyBattleClear::expCountUp(float dt) {
    if (m_exp.step(dt))
        unschedule(engine::selector<engine::TickSelector>(&ZyBattleClear::expCountUp));
}

engine::Label* ZyBattleClear::addMessage(const std::string& text, int tag) {
    if (!m_layout) return nullptr;
    ZyLabel* label =
        ZyLabel::create(text, kFont, 30, engine::Size(450, 480), engine::TextAlignment::Center);
    if (!label) return nullptr;
    // Starts at double size; the ScaleBy of 0.5 in the callers brings it down to its normal size.
    label->setScale(2.0f);
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    engine::Node* anchor = m_layout->getChildByTag(kMessageAnchorTag);
    // The layout lies one screen width to the left, so on a screen 640 wide an x of 960 lands at
    // 320, the middle. Only the height comes from the anchor node.
    label->setPosition(960, anchor ? anchor->getPositionY() : 0);
    m_layout->addChild(label, 3, tag);
    return label;
}

void ZyBattleClear::showLevelUp() {
    // Shrinking and waiting start together: the text is at normal size after 0.3 seconds, stays
    // until 4 and has faded out at 7.
    if (engine::Label* message = addMessage(disStr(69), kLevelUpMessageTag))
        message->runAction(engine::Parallel::create(
            {engine::ScaleBy::create(0.3f, 0.5f),
             engine::Sequence::create({engine::Delay::create(4), engine::FadeOut::create(3)})}));
}

void ZyBattleClear::showLastLevelUp() {
    showLevelUp();
    std::string text;
    // Measured against the values kept in onEnter(), since the player's own already match the
    // answer. A limit raised from 50 to 53 adds a line with 3; unchanged or lowered ones add
    // nothing.
    const int power = gainOf(m_answer->getMaxPower(), m_keptPowerMax);
    const int cost = gainOf(m_answer->getMaxDecline(), m_keptCostLimit);
    const int friends = gainOf(m_answer->getFriendMax(), m_keptFriendMax);
    if (power > 0) text += ZyFormatDisStr(478, power);
    if (cost > 0) text += ZyFormatDisStr(479, cost);
    if (friends > 0) text += ZyFormatDisStr(480, friends);
    // With no limit raised, the plain level-up message stands alone.
    if (text.empty()) return;
    if (engine::Label* message = addMessage(text, kRewardMessageTag))
        message->runAction(engine::Parallel::create(
            {engine::ScaleBy::create(0.3f, 0.5f),
             engine::Sequence::create({engine::Delay::create(4), engine::FadeOut::create(3)})}));
}

void ZyBattleClear::showReward() {
    int text = 70;
    // With both rewards due, barSequence() calls this twice. The first call shows text 507 and
    // clears the flag, so the second one falls through to text 70.
    if (m_mapClearReward && m_answer->isFirstPass()) {
        text = 507;
        m_mapClearReward = false;
    }
    // Unlike the level-up messages, this one stays at double size for 4 seconds before it shrinks,
    // and fades from 8 to 11.
    if (engine::Label* message = addMessage(disStr(text), kRewardMessageTag))
        message->runAction(engine::Parallel::create(
            {engine::Sequence::create(
                 {engine::Delay::create(4), engine::ScaleBy::create(0.3f, 0.5f)}),
             engine::Sequence::create({engine::Delay::create(8), engine::FadeOut::create(3)})}));
}

void ZyBattleClear::barToZero() {
    // Each level gained comes here; the node goes at the first.
    if (m_layout && m_layout->getChildByTag(kLevelNodeTag))
        m_layout->removeChildByTag(kLevelNodeTag);
}

void ZyBattleClear::setExpNeed(int value) { setText(m_expNeedLabel, ZySafeFormat("%d", value)); }

// The node is ignored; the number comes from the answer, as in updateExpNeed().
void ZyBattleClear::setExpNeed(engine::Node* /*node*/) { updateExpNeed(); }

void ZyBattleClear::updateExpNeed() {
    // What is still missing for the next level: a level of 500 with 120 gathered shows 380.
    setExpNeed(gainOf(m_answer->getLevelExperience(), m_answer->getLevelHasExperience()));
}

void ZyBattleClear::slideExpNeedAndTiles() {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    float delay = 0;
    if (m_answer->isFirstPass()) delay += 1.5f;
    // The player already has the new level, as applyAnswer() ran in onEnter(), so comparing it
    // with the kept level tells whether one was gained. With a first pass as well, the slide waits
    // 3 seconds.
    if (player && player->getRoleLevel() > m_keptLevel) delay += 1.5f;
    for (engine::Node* node :
         {m_layout ? m_layout->getChildByTag(kMessageAnchorTag) : nullptr,
          static_cast<engine::Node*>(m_expNeedLabel), static_cast<engine::Node*>(m_tiles)}) {
        // The layout may lack the anchor or the label. slide() is not used here because it has no
        // delay before the move.
        if (!node) continue;
        node->runAction(engine::Sequence::create(
            {engine::Delay::create(delay),
             engine::MoveBy::create(kSlideSeconds, engine::Point(winSize().width, 0))}));
    }
}

// ----- story -----

void ZyBattleClear::pauseAndShowAdv() {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyDungeonData* dungeon = data->getDungeonData();
    if (!dungeon) return;
    ZySecondLevel* stage = data->getCurrentLevelData();
    // Turning stories off skips only stages already cleared; the closing story of an uncleared
    // stage is still shown.
    if (!data->getUserSettingData()->isStoryEnable() && stage && stage->isCleared()) return;
    const char* script = dungeon->getDungeonAdvScript(kClosingStory);
    if (!script) return;
    // The pause happens only if the story really opened. Otherwise nobody would call resume(), and
    // the slides, the counts and the bar would stand still for good.
    if (ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile(
            script, true, this, engine::selector<engine::VoidSelector>(&ZyBattleClear::resume))) {
        pauseSchedulerAndActions();
        recursePauseSchedulerAndActionsOfNode(m_layout);
    }
}

void ZyBattleClear::resume() {
    // Undoes both halves of the pause: the screen's own timers and actions, and those of the nodes
    // in the layout.
    resumeSchedulerAndActions();
    recurseResumeSchedulerAndActionsOfNode(m_layout);
}

// ----- OK, the helper and the way back -----

void ZyBattleClear::leaveNextFrame() {
    // Deferred through an action because callers are often inside a button's callback or
    // onEnter(), and exitBattle() may replace the very screen they belong to.
    runAction(engine::CallFunction::create(
        this, engine::selector<engine::VoidSelector>(&ZyBattleClear::exitBattle)));
}

void ZyBattleClear::onOk(engine::Object* /*sender*/) {
    ZyFriendData* helper = ZyDataManager::sharedInstance()->getChosenHelper();
    if (!helper) {
        leaveNextFrame();
        return;
    }
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(true, 0, true, true);
    // A dialog that cannot be made must not hold the player here, so the screen leaves as if there
    // were no helper.
    if (!dialog) {
        leaveNextFrame();
        return;
    }
    if (ZyLabel* title = ZyLabel::create(disStr(63), kFont, 36)) {
        title->setColor(engine::Color3(255, 255, 255));
        dialog->addChild(title);
    }
    if (ZyFriendCellinPopMenu* card = ZyFriendCellinPopMenu::create()) {
        card->setFriendData(helper);
        dialog->addChild(card);
    }
    if (ZyLabel* points = ZyLabel::create(ZyFormatDisStr(64, helpPointsOf(helper)), kFont, 32)) {
        points->setColor(engine::Color3(255, 255, 255));
        dialog->addChild(points);
    }
    // Only type 2 is asked about a friend request: confirming goes to confirmFriend(), declining
    // leaves. For the other types a single button closes the dialog and leaves.
    if (helper->getHelpType() == 2) {
        if (ZyLabel* ask = ZyLabel::create(disStr(65), kFont, 32)) {
            ask->setColor(engine::Color3(255, 255, 255));
            dialog->addChild(ask);
        }
        dialog->addBMFntConfirmCancelButtons(
            this, engine::selector<engine::ObjectSelector>(&ZyBattleClear::confirmFriend), this,
            engine::selector<engine::ObjectSelector>(&ZyBattleClear::leaveFromDialog), nullptr,
            nullptr);
    } else {
        ZySprite* normal = ZySprite::create("zysortbutton_normal.png");
        ZyButton* button = ZyButton::create(
            normal, ZySprite::create("zysortbutton_selected.png"), this,
            engine::selector<engine::ObjectSelector>(&ZyBattleClear::leaveFromDialog));
        if (button) {
            // The button takes the size of its picture, so the pointer is kept for this; without
            // the picture the size is left as it is.
            if (normal) button->setContentSize(normal->getContentSize());
            button->setAnchorPoint(engine::Point(0, 0));
            button->addButtonText(disStr(66), kFont, 32, engine::Color3(255, 255, 255),
                                  engine::Point());
            dialog->addChild(button);
        }
    }
    addChild(dialog, kDialogZOrder, kHelperDialogTag);
}

void ZyBattleClear::confirmFriend(engine::Object* /*sender*/) {
    // The helper dialog goes first on every path, so the exits below need not remove it.
    removeChildByTag(kHelperDialogTag);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    ZyFriendData* helper = data->getChosenHelper();
    ZyPlayerData* player = data->getPlayerData();
    engine::String* roleId = helper ? helper->getRoleId() : nullptr;
    // Without a role id the request would name nobody (or the last searched player).
    if (!helper || helper->getHelpType() == 1 || !player || !roleId ||
        roleId->getString().empty()) {
        leaveNextFrame();
        return;
    }
    // The limit is the player's current one, already raised by applyAnswer() if the answer carried
    // a new value.
    if (player->getHasFriendsNum() < player->getMaxFriendsNum()) {
        // The callback is registered before the request goes out, so the reply finds its receiver.
        data->setHttpRequetEventCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyBattleClear::addFriendCallback),
            ZyDataManager::kEventAddFriend);
        data->requestAddFriend(&roleId->getString());
        // The screen stays open from here until addFriendCallback() hides the loading sign and
        // leaves.
        showNetWorkLoading();
        return;
    }
    // The friend list is full: no request is sent, and the dialog's one button leads on through
    // leaveFromDialog().
    ZyBattleMenuLayer* full = ZyBattleMenuLayer::create(true, 0, true, true);
    if (!full) {
        leaveNextFrame();
        return;
    }
    if (ZyLabel* text = ZyLabel::create(disStr(67), kFont, 30)) full->addChild(text);
    ZyLayer* block = ZyLayer::create();
    block->setContentSize(engine::Size(200, 50));
    if (ZyButton* button = ZyButton::create(
            frameOrFile("zysortbutton_normal-179x46.png"),
            frameOrFile("zysortbutton_selected-179x46.png"), this,
            engine::selector<engine::ObjectSelector>(&ZyBattleClear::leaveFromDialog))) {
        button->setButtonBMLabelString(disStr(68), engine::Point());
        // The middle of the 200x50 layer that holds the button.
        button->setPosition(100, 25);
        block->addChild(button);
    }
    full->addChild(block);
    addChild(full, kDialogZOrder, kFriendsFullDialogTag);
}

void ZyBattleClear::addFriendCallback(engine::Object* /*answer*/) {
    // The reply is not examined: whether or not the request succeeded, the player goes on.
    hideNetWorkLoading();
    leaveNextFrame();
}

void ZyBattleClear::leaveFromDialog(engine::Object* /*sender*/) {
    // Serves both the helper dialog and the full-list dialog, so it removes either by its tag.
    removeChildByTag(kFriendsFullDialogTag);
    removeChildByTag(kHelperDialogTag);
    leaveNextFrame();
}

void ZyBattleClear::exitBattle() {
    // Changing the layer can drop the last outside reference to this screen, while the alert at
    // the end still reads its members.
    engine::RefPtr<ZyBattleClear> keep(this);
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    const int chapter = m_answer->getChapterId();
    // The steps are the player's after the answer was applied, so a step reached in this very
    // battle counts. Without a player both are 0, which does not match the notice, and the chapter
    // alone decides.
    switch (exitRouteFor(chapter, player ? player->getPrincipal_LinePositionStep() : 0,
                         player ? player->getPrincipal_LineMapStep() : 0)) {
    case kExitActivity:
        SceneManager::sharedInstance()->addNavigationLayer(ZyActivity::create(), true,
                                                           kZyAnimationVertical);
        break;
    case kExitWorldMap: SceneManager::sharedInstance()->goWorldMap(nullptr); break;
    case kExitBranchNotice: {
        ZyBattleMenuLayer* notice = ZyBattleMenuLayer::create(true, 0, true, true);
        if (!notice) {
            // Without the notice the player gets what confirming it would have opened.
            openMapList(nullptr);
            break;
        }
        if (ZyLabel* text = ZyLabel::create(disStr(535), kFont, 25, engine::Size(520, 480),
                                            engine::TextAlignment::Center)) {
            text->setColor(engine::Color3(255, 255, 255));
            notice->addChild(text);
        }
        // Here the screen stays until a button is pressed: confirming opens the map list,
        // cancelling goes to the world map.
        notice->addLableBMFntConfirmCancelButtons(
            disStr(537), disStr(536), this,
            engine::selector<engine::ObjectSelector>(&ZyBattleClear::openMapList), this,
            engine::selector<engine::ObjectSelector>(&ZyBattleClear::goWorldMap), nullptr, nullptr,
            true);
        addChild(notice, kDialogZOrder, kBranchNoticeTag);
        break;
    }
    case kExitMapList: openMapList(nullptr); break;
    }
    // Asked for after the route was taken, whichever it was, with the level from the answer.
    if (m_levelFive)
        ZyBattleMenuLayer::showAlert(ZyFormatDisStr(501, m_answer->getRoleLevel()), 30);
}

void ZyBattleClear::goWorldMap(engine::Object* /*sender*/) {
    removeChildByTag(kBranchNoticeTag);
    SceneManager::sharedInstance()->goWorldMap(nullptr);
}

void ZyBattleClear::openMapList(engine::Object* /*sender*/) {
    // Needed here too, because the notice's button calls this directly, without the reference
    // exitBattle() holds.
    engine::RefPtr<ZyBattleClear> keep(this);
    removeChildByTag(kBranchNoticeTag);
    ZyLevelData* chapter = nullptr;
    if (const ZyMapInfoHelper::ChapterMap* chapters =
            ZyMapInfoHelper::sharedInstance()->readAllMapInfo()) {
        auto it = chapters->find(m_answer->getChapterId());
        // Borrowed from the chapter map, which keeps ownership, so the pointer is used at once and
        // not stored.
        if (it != chapters->end()) chapter = it->second.get();
    }
    // A copy: the list keeps its maps while the next read of the map list rebuilds the chapters.
    ZyFirstLevelList* list =
        chapter && chapter->getMaps()
            ? ZyFirstLevelList::create(engine::Array::createWithArray(chapter->getMaps()))
            : nullptr;
    // An unknown chapter, one without maps or a list that could not be made all lead to the world
    // map, so leaving does not end on this screen.
    if (list)
        SceneManager::sharedInstance()->addNavigationLayer(list, true, kZyAnimationVertical);
    else
        SceneManager::sharedInstance()->goWorldMap(nullptr);
}

void ZyBattleClear::onExit() {
    // The counterpart of addAnimationResources() in onEnter().
    ZyEffectManager::sharedInstance()->removeAnimationResources(kEffectBattleClearFire);
    ZyLayer::onExit();
}
