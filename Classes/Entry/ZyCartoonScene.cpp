// The intro cartoon's set-up, step ticker, steps, touch and ending.
#include "Entry/ZyCartoonScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Values.h"
#include "engine/platform/PropertyList.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace {
const char* const kSheet = "start_cartoon.plist";
const char* const kSheetTexture = "start_cartoon.png";
const char* const kStoryFile = "cartoonStory.plist";
const char* const kMusic = "cartoonStory.mp3";
const char* const kAfterMusic = "normal.mp3";
const char* const kFont = "JLinXin.ttf";
// Seconds per step, indexed by step. Entry 0 is the wait before the first panel, and the entries
// add up to 61, though the last line's own callback ends the cartoon before step 11 has used up
// its 9.
const float kDurations[ZyCartoonScene::kStepCount] = {2, 7.5f, 4, 4, 9, 4.5f, 1, 1, 4, 8, 7, 9};
const float kLabelBox = 560;
// In double, as the step's time is kept.
const double kFlashAt = 1.2;
// The flash is started by a tick that falls from 1.2 up to but not including 1.3, so the window's
// width has to suit the tick length.
const double kFlashUntil = 1.3;
const float kFlashFade = 0.3f;
const float kLineDelay = 0.1f;
const float kFirstLineDelay = 1.0f;
const float kLineFade = 0.8f;
const float kSlowFade = 0.8f;
const float kQuickFade = 0.2f;
// Groups A, B and C: their first tag and panel count.
const int kGroupFirst[3] = {10, 13, 18};
// With the first tags above, the groups cover tags 10 to 12, 13 to 17 and 18 to 19. The steps in
// PlayCartoonAni use these numbers directly, so both must change together.
const int kGroupSize[3] = {3, 5, 2};

float windowHeight() { return engine::Director::getInstance()->getWinSize().height; }
}  // namespace

ZyCartoonScene* ZyCartoonScene::create() {
    auto* layer = new ZyCartoonScene();
    return engine::finishCreate(layer, layer->init());
}

ZyCartoonScene::~ZyCartoonScene() = default;

// Builds everything hidden and starts two timers. From then on the ticker counts the time,
// PlayCartoonAni shows what belongs to a step, and breakAniButtoncallback ends the cartoon.
bool ZyCartoonScene::init() {
    if (!ZyLayer::init()) return false;
    setSwallowEvent(true);
    setSwallowPriority(kTouchPriority);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::ColorLayer::create(engine::Color4(0, 0, 0, 255), win.width, win.height),
             kBlackZOrder);

    // The sheet has to be loaded before the panels below, which are made by frame name. onExit
    // gives up both the texture and the frames.
    engine::TextureCache::getInstance()->addImage(kSheetTexture);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    m_story = engine::PropertyList::readDictionaryFile(kStoryFile);
    // Without the story file an empty dictionary stands in. The lines are then empty, and the
    // panels still run on time.
    if (!m_story) m_story = engine::Dictionary::create();

    const float h = win.height;
    // True for every height other than 960, while linePoint asks for exactly 1136. A third height
    // thus gets the larger font here and the positions computed from the height there.
    const bool tall = h != 960;
    m_storyLabel =
        ZyLabel::create(storyLine(1), kFont, tall ? 26 : 24, engine::Size(kLabelBox, kLabelBox),
                        engine::TextAlignment::Left, engine::VerticalTextAlignment::Center);
    m_storyLabel->setAnchorPoint(engine::Point(0, 0.5f));
    m_storyLabel->setPosition(engine::Point(50, tall ? 120 : 25));
    m_storyLabel->setColor(engine::Color3(255, 255, 255));
    m_storyLabel->setVisible(false);
    addChild(m_storyLabel, kLabelZOrder);

    for (int g = 0; g < 3; ++g) {
        // One node per group lets a step clear a whole page of panels with a single call.
        m_groups[g] = engine::Node::create();
        addChild(m_groups[g]);
        for (int i = 0; i < kGroupSize[g]; ++i) {
            const int tag = kGroupFirst[g] + i;
            char frame[32];
            // File numbers start at 1: the tag equal to kFirstPanelTag gives cartoon_01.png and
            // the next one cartoon_02.png.
            std::snprintf(frame, sizeof frame, "cartoon_%02d.png", tag - kFirstPanelTag + 1);
            ZySprite* panel = ZySprite::createWithSpriteFrameName(frame);
            // A panel without its frame is left out. fadeInPanel then finds nothing under that
            // tag, and the step keeps its length.
            if (!panel) continue;
            panel->setPosition(engine::Point(win.width / 2, win.height / 2));
            panel->setVisible(false);
            m_groups[g]->addChild(panel, 1, tag);
        }
    }
    schedule(engine::selector<engine::TickSelector>(&ZyCartoonScene::CreateAboutPrintAni),
             kTickSeconds);
    scheduleOnce(engine::selector<engine::TickSelector>(&ZyCartoonScene::startMusic), kMusicDelay);
    return true;
}

void ZyCartoonScene::onEnter() {
    ZyLayer::onEnter();
    // Silences the music of the screen before; startMusic brings in the cartoon's own after its
    // delay.
    ZySoundManager::sharedInstance()->pauseBackgroundMusic();
}

// Runs however the cartoon ends, so the sheet is released and the looping music starts on both
// ways out of breakAniButtoncallback.
void ZyCartoonScene::onExit() {
    ZyLayer::onExit();
    engine::TextureCache::getInstance()->removeTextureForKey(kSheetTexture);
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    ZySoundManager::sharedInstance()->playBackgroundMusic(kAfterMusic, true);
}

void ZyCartoonScene::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

// Claims every touch, also in steps where a tap does nothing, so none reaches the layers below.
bool ZyCartoonScene::touchBegan(engine::Touch*) {
    m_touchBegan = true;
    return true;
}

// Only a touch that began here counts, and it ends the cartoon in step kTouchEndsStep alone. Taps
// in other steps just reset the flag.
void ZyCartoonScene::touchEnded(engine::Touch*) {
    if (!m_touchBegan) return;
    m_touchBegan = false;
    if (m_step == kTouchEndsStep) breakAniButtoncallback(this);
}

std::string ZyCartoonScene::storyLine(int n) const {
    auto* text =
        m_story ? m_story->objectForKeyAs<engine::String>("line" + std::to_string(n)) : nullptr;
    return text ? text->getString() : std::string();
}

engine::Node* ZyCartoonScene::getPanelGroup(int group) const {
    return group >= 0 && group < 3 ? m_groups[group] : nullptr;
}

// Tags are unique across the groups, so the first hit is the panel. Once a group has been cleared,
// its tags give null.
engine::Node* ZyCartoonScene::getPanel(int tag) const {
    for (engine::Node* group : m_groups)
        if (engine::Node* panel = group ? group->getChildByTag(tag) : nullptr) return panel;
    return nullptr;
}

void ZyCartoonScene::startMusic(float) {
    ZySoundManager::sharedInstance()->playBackgroundMusic(kMusic, false);
}

// Adds up the time in the current step and moves on when it exceeds the step's length.
// PlayCartoonAni sets the time back to 0, so the part of a tick that ran over is dropped and not
// carried into the next step.
void ZyCartoonScene::CreateAboutPrintAni(float dt) {
    if (m_ended) return;
    m_stepTime += dt;
    if (m_step == 0 && m_stepTime >= kFlashAt && m_stepTime < kFlashUntil) flash();
    // Past the last step the index would leave the table, so the previous length stays in force.
    // PlayCartoonAni relies on this being stored before the step is raised.
    if (m_step < kStepCount) m_stepDuration = kDurations[m_step];
    // The comparison is strict: step 0 gives way to step 1 on the first tick past 2 seconds, and
    // step 1 then lasts 7.5.
    if (m_stepTime > m_stepDuration) {
        ++m_step;
        PlayCartoonAni();
    }
}

void ZyCartoonScene::flash() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Created fully transparent so that the fade in starts from nothing. Both fades take 0.6
    // seconds, so a flash begun at about 1.2 is over before the first panel comes at 2.
    engine::ColorLayer* white =
        engine::ColorLayer::create(engine::Color4(255, 255, 255, 0), win.width, win.height);
    addChild(white, kFlashZOrder);
    // Gone once it has faded out again.
    white->runAction(engine::Sequence::create({engine::FadeIn::create(kFlashFade),
                                               engine::FadeOut::create(kFlashFade),
                                               engine::RemoveSelf::create()}));
}

void ZyCartoonScene::fadeInPanel(int tag, float seconds) {
    engine::Node* panel = getPanel(tag);
    if (!panel) return;
    // Panels are made invisible, and a fade changes only the opacity, so the panel has to be
    // switched on first.
    panel->setVisible(true);
    panel->runAction(engine::FadeIn::create(seconds));
}

engine::Point ZyCartoonScene::linePoint(const engine::Point& on1136,
                                        const engine::Point& otherwise) const {
    return windowHeight() == 1136 ? on1136 : otherwise;
}

// Replaces the line on screen. A line of 0 keeps the text already set. If a target and a selector
// are given, the call comes after delay, the 0.8 second fade and thenDelay have all passed.
void ZyCartoonScene::showLine(int line, const engine::Point& at, float delay, engine::Object* then,
                              engine::VoidSelector thenSelector, float thenDelay) {
    // Stops the sequence of the line before, which would otherwise go on fading this label. A
    // follow-up call still waiting in it is dropped too.
    m_storyLabel->stopAllActions();
    m_storyLabel->setVisible(false);
    m_storyLabel->setPosition(at);
    if (line > 0) m_storyLabel->setString(storyLine(line));
    std::vector<engine::IntervalAction*> parts = {
        engine::Delay::create(delay), engine::Show::create(), engine::FadeIn::create(kLineFade)};
    if (then && thenSelector) {
        parts.push_back(engine::Delay::create(thenDelay));
        parts.push_back(engine::CallFunction::create(then, thenSelector));
    }
    m_storyLabel->runAction(engine::Sequence::create(parts));
}

// Expects the step to have been raised already, so step 0 has no case here. Steps without a case
// show nothing new, but their time is still reset.
void ZyCartoonScene::PlayCartoonAni() {
    m_stepTime = 0;
    const float h = windowHeight();
    switch (m_step) {
    case 1:
        fadeInPanel(10, kSlowFade);
        // Line 1 is already set.
        showLine(0, linePoint({50, 936}, {50, h - 150}), kFirstLineDelay);
        break;
    case 2:
        fadeInPanel(11, kSlowFade);
        showLine(2, linePoint({50, 906}, {50, h - 180}), kLineDelay);
        break;
    case 3: fadeInPanel(12, kSlowFade); break;
    case 4:
        // The first page is removed before the next group's panel comes in, so old panels do not
        // stay on screen beside it. Step 9 does the same with the second group.
        m_groups[0]->removeAllChildren();
        fadeInPanel(13, kSlowFade);
        showLine(3, linePoint({50, 618}, {50, h / 2 + 50}), kLineDelay);
        break;
    case 5:
        fadeInPanel(14, kSlowFade);
        showLine(4, linePoint({50, 200}, {50, 130}), kLineDelay);
        break;
    case 6:
    case 7:
    // Steps 6, 7 and 8 bring in panels 15, 16 and 17, with no new text.
    case 8: fadeInPanel(9 + m_step, kQuickFade); break;
    case 9:
        m_groups[1]->removeAllChildren();
        fadeInPanel(18, kQuickFade);
        showLine(5, linePoint({50, 618}, {50, h / 2 + 50}), kLineDelay);
        break;
    // Only the text changes; panel 18 from step 9 stays.
    case 10: showLine(6, linePoint({50, 598}, {50, h / 2 + 30}), kLineDelay); break;
    case 11:
        fadeInPanel(19, kQuickFade);
        // The wait is the length still in force, step 10's.
        showLine(7, linePoint({50, 468}, {50, h / 2 - 100}), kLineDelay, this,
                 engine::selector<engine::VoidSelector>(&ZyCartoonScene::endAfterLastLine),
                 m_stepDuration);
        break;
    default: break;
    }
}

// Comes 0.1 + 0.8 + 7 = 7.9 seconds into step 11, ahead of that step's own 9.
void ZyCartoonScene::endAfterLastLine() { breakAniButtoncallback(this); }

// The tap and the last line both lead here, and the flag makes the second arrival do nothing.
void ZyCartoonScene::breakAniButtoncallback(engine::Object*) {
    if (m_ended) return;
    m_ended = true;
    // Stops the ticker, and the music timer too if it has not fired yet.
    unscheduleAllSelectors();
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // Outside the tutorial the cartoon does not remove itself; going to the home map changes the
    // screen. The loading sign of the running layer is taken down before that.
    if (!tutorial->isTutorialRunning()) {
        if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
            screen->hideNetWorkLoading();
        SceneManager::sharedInstance()->goHomeMap(nullptr);
        return;
    }
    // Completing the step or leaving the parent may drop the last reference, so the layer is held
    // until the method ends.
    engine::RefPtr<ZyCartoonScene> keep = this;
    // Only step 1 is completed here. If the tutorial stands at another step, it is left as it is
    // and the layer just goes.
    if (tutorial->getCurrentStep() == 1) tutorial->completeCurrentStep();
    removeFromParent(true);
}
