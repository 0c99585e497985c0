// The battle screen's tutorial guidance: the display of each tutorial step, the hooks of the
// relays at fixed points of the turn, and the tutorial's end of battle.
#include <string>
#include <vector>

#include "Battle/Model/ZyAttackForceModel.h"
#include "Battle/Model/ZyDungeonModel.h"
#include "Battle/Model/ZyPetModel.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/ZyBattleScene.h"
#include "Battle/ZyBattleSceneParts.h"
#include "Battle/ZySkillReleaseEffect.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Story/ZyStoryLayer.h"
#include "Story/ZyStoryManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

namespace {

using zybattle::disStr;
using zybattle::kFont;

// Runs the battle screen's tutorial from a table keyed by step number. updateTutorialShow reads
// the current step from the tutorial manager, finds its row, applies the row's parts in a fixed
// order and ends with the row's hook. The relays further down fire at fixed points of the battle
// and switch on the same step number, to clear what a row has put up, to complete the step or to
// start a story. Nodes are found again by their tags, so a row and the code that clears it must
// agree on the tag and on the parent node. Step 102 creates the holder that the pointers of steps
// 103 to 105 are drawn into.
const char* const kArrowFile = "guide_arrow.png";
// The last slot that pointAtFriendSkill walks, which starts at 0 and includes this one.
const int kFriendSlot = 5;
const int kEquipSlot = 3;

ZyTutorialManager* tutorial() { return ZyTutorialManager::sharedInstance(); }
ZyTutorialGuide* cover() { return ZyTutorialGuide::sharedInstance(); }

// Fade out, wait, fade in, wait, forever.
engine::RepeatForever* blinking(float fade, float wait) {
    // One round lasts twice the fade plus twice the wait: blinking(0.2f, 0.2f) repeats every 0.8
    // s.
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(fade), engine::Delay::create(wait),
                                  engine::FadeIn::create(fade), engine::Delay::create(wait)}));
}

// A point of the design: placed by the layout's alignment, or as it stands with kAsItStands.
const int kAsItStands = -1;
// For example {250, 640, kAsItStands} is used unchanged, while {-110, 810, kZyAlignmentBottom}
// goes through ZyGetScreenPoint.
struct ShowPoint {
    float x, y;
    int alignment;
};

engine::Point pointOf(const ShowPoint& p) {
    return p.alignment == kAsItStands ? engine::Point(p.x, p.y)
                                      : ZyGetScreenPoint(p.x, p.y, p.alignment);
}

// The cover's touch layer: left as it is, put over the screen, or taken away.
enum class Touch { kLeave, kCover, kRemove };
// The tutorial's dialog: none, now, or on the next frame (once the step's story is set).
enum class Dialog { kNone, kNow, kNextFrame };
// The guide mask: over the board only or over the whole screen, or the last one taken away.
enum class MaskKind { kNone, kBoard, kScreen, kRemove };
// Only kBoard and kScreen read the size, hole, arrow, caption and frame; for kNone and kRemove
// those values are fillers.
struct Mask {
    MaskKind kind;
    float width, height;
    ShowPoint hole;
    int arrow;
    int caption;  // a display string; 0 for none
    int frame;
};
// A pointing arrow with its caption in the guide holder.
struct Pointer {
    int caption;  // a display string; 0 for no pointer
    ShowPoint at;
};
// The stones the move must drag through, in order; no cells leave the board free.
struct LockPath {
    // How many entries of path count. The rest are zero-filled and must not be read, since {0, 0}
    // looks like a cell too. A path longer than three cells needs a larger array.
    int cells;
    ZySearchUnit path[3];
};
// What a step also does to the battle, after its display.
using Hook = void (*)(ZyBattleScene& scene, int step);

// What one tutorial step shows on the battle screen.
struct TutorialShow {
    // The table fills this by position, so a field added or moved here shifts the values in each
    // row that spells them out.
    int step;
    Touch touch;
    // The cover's "next" flag: 0 or 1, or -1 to leave it.
    int coverNext;
    Dialog dialog;
    Mask mask;
    Pointer pointer;
    LockPath lock;
    // Null when the display is all the step does. It runs last and gets the step number, so one
    // hook can serve several rows.
    Hook hook;
};

// The hooks.

void hideTeamBarAndStones(ZyBattleScene& scene, int) {
    // Step 100 hides both; showTeamBar brings the bar back at step 104 and the stones at 105.
    if (ZyBattleTeamSide* team = scene.getTeamSide()) {
        team->setTeamBarVisible(false);
        team->setStonesVisible(false);
    }
}

// The first floor comes on, with a fresh holder for the pointers of the steps that follow.
void showNextFloorTeam(ZyBattleScene& scene, int) {
    // Dropping the old holder first takes its pointers with it, so a repeated step does not draw
    // them twice.
    scene.removeChildByTag(ZyBattleScene::kGuideHolderTag);
    scene.addChild(engine::Node::create(), 10, ZyBattleScene::kGuideHolderTag);
    // The holder is added before the floor is called in, because the floor's appearance completes
    // step 102 and step 103 then needs somewhere to put its pointer.
    if (ZyBattleDungeonSide* dungeon = scene.getDungeonSide()) dungeon->showNextLevelTeam();
}

// 104 shows the team bar with the leader's head; 105 the stones too.
void showTeamBar(ZyBattleScene& scene, int step) {
    ZyBattleTeamSide* team = scene.getTeamSide();
    if (!team) return;
    team->setTeamBarVisible(true);
    team->setStonesVisible(step == 105);
    if (step == 104) team->playTutorialPetHeadShow();
}

// The enemies act without a move of the player.
void enemiesActFirst(ZyBattleScene& scene, int) {
    // The pointers of steps 103 to 105 sit in this holder, so removing it clears them together.
    scene.removeChildByTag(ZyBattleScene::kGuideHolderTag);
    if (ZyBattleTeamSide* team = scene.getTeamSide()) team->setNoTouch(true);
    // Calls the relay for a finished attack directly, so the turn passes on although no stone was
    // moved. Touches are blocked first.
    scene.AtkForceController_finishAttackAction();
}

void lockTheFirstEnemy(ZyBattleScene& scene, int) {
    ZyBattleDungeonSide* dungeon = scene.getDungeonSide();
    // Target 0 is set through the model, so a dungeon side without one is left alone.
    if (dungeon && dungeon->getModel()) dungeon->getModel()->setLockedTarget(0);
}

// The element chart for 2.3 s, above the board's mask so the player sees it undimmed.
void showChart(ZyBattleScene& scene, int) {
    ZyButton* chart = scene.getChartButton();
    if (!chart) return;
    // 500 lies well above the 18 that addGuideMask gives the mask. The hook runs after the mask
    // has been added.
    if (engine::Node* parent = chart->getParent()) parent->reorderChild(chart, 500);
    // showRelationChart needs 0.3 s of the 2.3 s wait to scale the chart up, so it stands at full
    // size for about 2 s. Both callbacks ignore their sender, so null will do.
    chart->runAction(engine::Sequence::create(
        {engine::CallFunction::create(
             &scene, engine::selector<engine::ObjectSelector>(&ZyBattleScene::showRelationChart),
             nullptr),
         engine::Delay::create(2.3f),
         engine::CallFunction::create(
             &scene, engine::selector<engine::ObjectSelector>(&ZyBattleScene::hideRelationChart),
             nullptr)}));
}

void removeEggArrow(ZyBattleScene& scene, int) {
    // The arrow was put up by showGetEggTutorial under the same tag and stays until step 300 is
    // shown.
    scene.removeChildByTag(ZyBattleScene::kEggArrowTag);
}

// A pet flies in; the end of its flight carries the step on, and without its picture the step
// moves on at once.
void flyTutorialPet(ZyBattleScene& scene, int) {
    scene.removeChildByTag(ZyBattleScene::kTutorialPetTag);
    engine::Sprite* pet = engine::Sprite::create("pet/pet126.png");
    if (!pet) {
        tutorial()->completeCurrentStep();
        return;
    }
    pet->setPosition(ZyGetScreenPoint(-220, 0, kZyAlignmentCenter));
    pet->setOpacity(150);
    scene.addChild(pet, 0, ZyBattleScene::kTutorialPetTag);
    // Flight, scaling and fade run together for 1.2 s, and only then is the step completed. The
    // negative x scale mirrors the picture. The flight ends at (220, 140) from the centre, where
    // showTeacher puts its button.
    pet->runAction(engine::Sequence::create(
        {engine::Parallel::create(
             {engine::BezierTo::create(1.2f, ZyGetScreenPoint(-100, 160, kZyAlignmentCenter),
                                       ZyGetScreenPoint(150, 180, kZyAlignmentCenter),
                                       ZyGetScreenPoint(220, 140, kZyAlignmentCenter)),
              engine::ScaleTo::create(1.2f, -0.5f, 0.5f), engine::FadeTo::create(1.2f, 255)}),
         engine::CallFunction::create(tutorial(), engine::selector<engine::VoidSelector>(
                                                      &ZyTutorialManager::completeCurrentStep))}));
}

// The pet stays as a glowing teacher button that explains the free attack; the step moves on.
void showTeacher(ZyBattleScene& scene, int) {
    // The flown pet and the teacher button share this tag and this place on screen, so the one
    // replaces the other.
    scene.removeChildByTag(ZyBattleScene::kTutorialPetTag);
    ZySprite* normal = ZySprite::create("teacher_small_0.png");
    ZySprite* pressed = ZySprite::create("teacher_small_1.png");
    if (normal && pressed) {
        ZyButton* teacher = ZyButton::create(
            normal, pressed, &scene,
            engine::selector<engine::ObjectSelector>(&ZyBattleScene::showFreeAtkGuide));
        teacher->setPosition(ZyGetScreenPoint(220, 140, kZyAlignmentCenter));
        if (ZySprite* glow = ZySprite::create("teacher_small_1.png")) {
            // A child's position counts from its parent's lower left corner, so half the picture's
            // size centres the glow.
            glow->setPosition(engine::Point(normal->getContentSize().width / 2,
                                            normal->getContentSize().height / 2));
            glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f)})));
            teacher->addChild(glow, -1);
        }
        scene.addChild(teacher, 0, ZyBattleScene::kTutorialPetTag);
    }
    // Outside the check on the pictures, so the tutorial moves on even when the button could not
    // be made.
    tutorial()->completeCurrentStep();
}

// Step 306 leads back to 305, which has no row in the table, so showing 305 again changes nothing
// on the screen.
void backToStep305(ZyBattleScene&, int) { tutorial()->setCurrentStep(305); }

void goHome(ZyBattleScene&, int) { SceneManager::sharedInstance()->goHomeMap(nullptr); }

// An arrow over the friend's cell; the board held and only the friend's skill ready.
void pointAtFriendSkill(ZyBattleScene& scene, int) {
    scene.removeChildByTag(ZyBattleScene::kSkillArrowTag);
    if (engine::Sprite* arrow = engine::Sprite::create(kArrowFile)) {
        arrow->setAnchorPoint(engine::Point(0.5f, 1));
        arrow->setRotation(180);
        arrow->setPosition(engine::Point(587, 625));
        arrow->runAction(blinking(0.2f, 0.2f));
        ZyLabel* label = ZyLabel::create(disStr(279), kFont, 38);
        label->setColor(engine::Color3(255, 210, 0));
        label->setPosition(engine::Point(80, -15));
        // The label turns with its parent arrow; 180 and 180 add up to a full turn, so the text
        // reads upright. Its position is likewise given in the arrow's turned space.
        label->setRotation(180);
        arrow->addChild(label);
        scene.addChild(arrow, 11, ZyBattleScene::kSkillArrowTag);
    }
    ZyBattleTeamSide* team = scene.getTeamSide();
    if (!team) return;
    team->setPreventStoneMove(true);
    if (ZyAttackForceModel* force = team->getAttackForceModel()) {
        // Slots 0 to 4 get 1 as the second argument and slot 5 gets 0, which leaves only the
        // friend's skill ready. Empty slots are skipped.
        for (int slot = 0; slot <= kFriendSlot; ++slot)
            if (ZyPetModel* pet = force->getAttackPetModel(slot))
                pet->setAttackSkillCoolDownTime(0, slot == kFriendSlot ? 0 : 1);
    }
}

// The mask another screen of the step left on the running screen goes.
void clearRunningMask(ZyBattleScene&, int) {
    // The mask may sit on a layer other than this scene, so the running layer is asked for rather
    // than using the scene passed in.
    if (ZyLayer* running = SceneManager::sharedInstance()->getCurrentRunningLayer())
        running->removeChildByTag(ZyBattleScene::kGuideMaskTag);
}

void clearRunningMaskAndGoOn(ZyBattleScene& scene, int step) {
    // The mask goes before the step is completed, so that a mask the next step puts up is not the
    // one removed.
    clearRunningMask(scene, step);
    tutorial()->completeCurrentStep();
}

// A blinking line above the team bar, until the move starts.
void blinkMoveText(ZyBattleScene& scene, int) {
    ZyBattleTeamSide* team = scene.getTeamSide();
    engine::Node* node = team ? team->getNode() : nullptr;
    if (!node) return;
    // tutorialBeginClear looks for this tag in the team's node, so the label has to be added there
    // and not to the scene.
    node->removeChildByTag(ZyBattleScene::kBlinkTextTag);
    ZyLabel* label = ZyLabel::create(disStr(287), kFont, 34);
    label->setColor(engine::Color3(255, 210, 0));
    engine::Node* bar = team->getTeamBar();
    const float width = engine::Director::getInstance()->getWinSize().width;
    // Centred across the window and 180 above the bar: a bar at y 400 puts the text at 580.
    // Without a bar the text stands at 180.
    label->setPosition(engine::Point(width / 2, (bar ? bar->getPosition().y : 0) + 180));
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(0.6f), engine::FadeIn::create(0.6f),
                                  engine::Delay::create(0.7f)})));
    node->addChild(label, 100, ZyBattleScene::kBlinkTextTag);
}

void playStory(ZyBattleScene& scene, int) { scene.pauseAndShowAdv(); }

// The board held and the equipment's skill of slot 3 ready, with its notice.
void readyEquipSkill(ZyBattleScene& scene, int) {
    ZyBattleTeamSide* team = scene.getTeamSide();
    if (!team) return;
    team->setPreventStoneMove(true);
    if (ZyAttackForceModel* force = team->getAttackForceModel())
        if (ZyPetModel* pet = force->getAttackPetModel(kEquipSlot))
            pet->setAttackSkillCoolDownTime(1, 0);
    // The notice follows the cooldown change, so it is given when the skill is already ready. It
    // is sent even when there is no pet in the slot.
    team->equipSkillNotify();
}

const Touch kLeave = Touch::kLeave, kCover = Touch::kCover, kRemove = Touch::kRemove;
const Dialog kNoDialog = Dialog::kNone, kDialog = Dialog::kNow, kNextFrame = Dialog::kNextFrame;
const Mask kNoMask{MaskKind::kNone, 0, 0, {0, 0, kAsItStands}, 0, 0, 0};
const Mask kRemoveMask{MaskKind::kRemove, 0, 0, {0, 0, kAsItStands}, 0, 0, 0};
const Pointer kNoPointer{0, {0, 0, kAsItStands}};
// With zero cells neither lock branch of updateTutorialShow runs, so such a row makes no lock
// call.
const LockPath kFree{0, {}};

// A mask over the board with a hole for the move, without arrow or caption.
Mask boardHole(float width, float height, float x, float y) {
    // The hole has to match the lock path of the same row. Cells are given as column and row, with
    // rows counted downwards at about 100 units each: step 207 moves along row 5 and its hole
    // starts at y 412 with height 104, while step 204 uses rows 5 to 7 and its hole starts at 212
    // with height 303. Change both together.
    return Mask{MaskKind::kBoard, width, height, {x, y, kAsItStands}, -1, 0, 0};
}

// Step by step, what the battle screen shows; a step not here shows nothing.
const TutorialShow kTutorialShows[] = {
    {100, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, hideTeamBarAndStones},
    {101, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, nullptr},
    {102, kCover, 0, kNoDialog, kNoMask, kNoPointer, kFree, showNextFloorTeam},
    {103, kLeave, 1, kNoDialog, kNoMask, {331, {-110, 810, kZyAlignmentBottom}}, kFree, nullptr},
    {104, kCover, -1, kNoDialog, kNoMask, {332, {250, 640, kAsItStands}}, kFree, showTeamBar},
    {105, kCover, -1, kNoDialog, kNoMask, {333, {290, 490, kAsItStands}}, kFree, showTeamBar},
    {200, kLeave, -1, kNoDialog, kNoMask, kNoPointer, kFree, enemiesActFirst},
    {201, kRemove, -1, kDialog, kNoMask, kNoPointer, kFree, nullptr},
    {202,
     kRemove,
     -1,
     kNoDialog,
     Mask{MaskKind::kBoard, 303, 303, {14, 212, kAsItStands}, 1, 519, 0},
     kNoPointer,
     {3, {{2, 5}, {0, 5}, {0, 7}}},
     lockTheFirstEnemy},
    {203, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, nullptr},
    {204,
     kRemove,
     -1,
     kNoDialog,
     boardHole(303, 303, 323, 212),
     kNoPointer,
     {3, {{3, 5}, {5, 5}, {5, 7}}},
     showChart},
    {206,
     kRemove,
     -1,
     kNoDialog,
     boardHole(303, 303, 323, 10),
     kNoPointer,
     {3, {{5, 7}, {3, 7}, {3, 9}}},
     nullptr},
    {207,
     kRemove,
     -1,
     kNoDialog,
     boardHole(505, 104, 17, 412),
     kNoPointer,
     {2, {{2, 5}, {4, 5}}},
     nullptr},
    {208, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, nullptr},
    {209,
     kRemove,
     -1,
     kNoDialog,
     boardHole(510, 104, 115, 412),
     kNoPointer,
     {2, {{5, 5}, {3, 5}}},
     nullptr},
    {300, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, removeEggArrow},
    {301,
     kRemove,
     -1,
     kNoDialog,
     boardHole(508, 204, 15, 312),
     kNoPointer,
     {2, {{2, 6}, {2, 5}}},
     nullptr},
    {302, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, nullptr},
    {303, kRemove, -1, kNoDialog, kNoMask, kNoPointer, kFree, flyTutorialPet},
    {304, kLeave, -1, kNoDialog, kNoMask, kNoPointer, kFree, showTeacher},
    {306, kRemove, -1, kNoDialog, kNoMask, kNoPointer, kFree, backToStep305},
    {307, kLeave, -1, kNextFrame, kNoMask, kNoPointer, kFree, nullptr},
    {400, kRemove, -1, kNoDialog, kNoMask, kNoPointer, kFree, goHome},
    {502, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, nullptr},
    {503, kRemove, -1, kNoDialog, kNoMask, kNoPointer, kFree, pointAtFriendSkill},
    {505, kLeave, -1, kNoDialog, kNoMask, kNoPointer, kFree, clearRunningMaskAndGoOn},
    {507, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, nullptr},
    {508, kRemove, -1, kNoDialog, kNoMask, kNoPointer, kFree, blinkMoveText},
    {510, kLeave, -1, kNoDialog, kNoMask, kNoPointer, kFree, playStory},
    {514, kLeave, -1, kNextFrame, kNoMask, kNoPointer, kFree, nullptr},
    {600, kRemove, -1, kNoDialog, kNoMask, kNoPointer, kFree, goHome},
    {808, kLeave, -1, kDialog, kNoMask, kNoPointer, kFree, nullptr},
    {809, kRemove, -1, kNoDialog,
     Mask{MaskKind::kScreen, 640, 99, {0, 557, kZyAlignmentBottomLeft}, 0, 561, 0}, kNoPointer,
     kFree, readyEquipSkill},
    {810, kRemove, -1, kNoDialog,
     Mask{MaskKind::kScreen, 90, 90, {10, 560, kZyAlignmentBottom}, 1, 562, 1}, kNoPointer, kFree,
     nullptr},
    {811, kLeave, -1, kNoDialog, kRemoveMask, kNoPointer, kFree, nullptr},
    {812, kLeave, -1, kNoDialog, kNoMask, kNoPointer, kFree, clearRunningMask},
    {813, kLeave, -1, kNextFrame, kNoMask, kNoPointer, kFree, nullptr},
    {900, kRemove, -1, kNoDialog, kNoMask, kNoPointer, kFree, goHome},
};

const TutorialShow* showOf(int step) {
    // The first match wins, so a second row for the same step would not be reached.
    for (const TutorialShow& show : kTutorialShows)
        if (show.step == step) return &show;
    // Steps without a row, such as 305, are normal; the caller then leaves the screen as it is.
    return nullptr;
}

}  // namespace

void ZyBattleScene::updateTutorialShow() { updateTutorialShow(nullptr); }

// Takes no argument so that it can serve as the callback of the delayed dialog in
// updateTutorialShow.
void ZyBattleScene::showDialog() { cover()->showTutorialDialog(); }

void ZyBattleScene::removeTag(int tag) { removeChildByTag(tag); }

void ZyBattleScene::addGuideMask(bool overBoard, float width, float height,
                                 const engine::Point& hole, int arrow, const char* text,
                                 int frame) {
    // Removing the old mask first keeps masks from piling up when one masked step follows another.
    removeTag(kGuideMaskTag);
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!mask) return;
    // A touch in the hole must not complete the step by itself; for the stone moves of steps 202,
    // 204, 207 and 301 that is done by tutorialFinishAttack.
    mask->setHoleCompletesStep(false);
    // The point is half the size on both axes, so a rectangle of 640 by 525 around it spans 0 to
    // 640 across and 0 to 525 up. Without this call the mask keeps its own area.
    if (overBoard) mask->setMaskRect(engine::Point(320, 262.5f), 640, 525);
    mask->onSetSpriteAndPosition(width, height, hole, arrow, text, frame);
    // 18 puts the mask over the guide holder at 10 and the skill arrow at 11.
    addChild(mask, 18, kGuideMaskTag);
}

void ZyBattleScene::addArrowAndText(const engine::Point& point, const std::string& text,
                                    engine::Node* holder) {
    // The holder exists from step 102 until step 200 removes it; outside that span nothing is
    // drawn.
    if (!holder) return;
    if (engine::Sprite* arrow = engine::Sprite::create(kArrowFile)) {
        arrow->setAnchorPoint(engine::Point(0.5f, 1));
        arrow->setRotation(-135);
        arrow->setPosition(point);
        arrow->runAction(blinking(0.2f, 0.2f));
        holder->addChild(arrow);
    }
    ZyLabel* label = ZyLabel::create(text, kFont, 32);
    label->setColor(engine::Color3(255, 214, 135));
    label->setAnchorPoint(engine::Point(0, 0));
    // With its anchor at the lower left, the text runs right and up from here: the pointer of step
    // 104 at (250, 640) puts it at (285, 680). It is added even when the arrow's picture is
    // missing.
    label->setPosition(engine::Point(point.x + 35, point.y + 40));
    holder->addChild(label);
}

void ZyBattleScene::showGetEggTutorial() {
    // Runs 1 s after the attack of step 209. The step is completed before the dialog is asked for,
    // so the dialog opens on the step that follows.
    tutorial()->completeCurrentStep();
    cover()->showTutorialDialog();
    removeTag(kEggArrowTag);
    if (engine::Sprite* arrow = engine::Sprite::create(kArrowFile)) {
        arrow->setAnchorPoint(engine::Point(0.5f, 1));
        arrow->setPosition(ZyGetScreenPoint(-110, -70, kZyAlignmentTop));
        arrow->setScale(1.5f);
        addChild(arrow, 0, kEggArrowTag);
    }
}

void ZyBattleScene::showTutorialMStoneDialog() { cover()->showTutorialDialog(); }

// The callback of the teacher button that showTeacher places, so the player can open the
// explanation again with a press.
void ZyBattleScene::showFreeAtkGuide(engine::Object* /*sender*/) { cover()->showTutorialDialog(); }

// The step's display, in a fixed order: the cover, the lock, the mask, the pointer, the dialog,
// then the step's own hook, which may move the tutorial on.
void ZyBattleScene::updateTutorialShow(engine::Object* /*sender*/) {
    if (!tutorial()->isTutorialRunning()) return;
    const int step = tutorial()->getCurrentStep();
    const TutorialShow* show = showOf(step);
    // The row lives in a constant table, so the pointer stays valid even when the hook changes the
    // current step.
    if (!show) return;
    if (show->touch == Touch::kCover) cover()->coverTouchLayer();
    if (show->touch == Touch::kRemove) cover()->removeTouchLayer();
    // -1 leaves the flag alone. The touch layer is handled first because step 102 both puts up the
    // cover and clears the flag.
    if (show->coverNext >= 0) cover()->setCoverLayerNext(show->coverNext == 1);
    const LockPath& lock = show->lock;
    // Two cells make a single line and use the two-point overload, as in step 207 from {2, 5} to
    // {4, 5}.
    if (m_team && lock.cells == 2) m_team->lockStoneMove(lock.path[0], lock.path[1]);
    if (m_team && lock.cells > 2) {
        // Neighbouring cells are paired into lines, one fewer than there are cells: step 202 gives
        // {2, 5} to {0, 5} and {0, 5} to {0, 7}.
        std::vector<ZySearchLine> lines;
        for (int i = 1; i < lock.cells; ++i)
            lines.push_back(ZySearchLine{lock.path[i - 1], lock.path[i]});
        m_team->lockStoneMove(lines);
    }
    const Mask& mask = show->mask;
    if (mask.kind == MaskKind::kRemove) removeTag(kGuideMaskTag);
    if (mask.kind == MaskKind::kBoard || mask.kind == MaskKind::kScreen) {
        // Held in a local so that the pointer from c_str() stays valid throughout the call below.
        // Caption 0 is passed as null, not as an empty text.
        const std::string caption = mask.caption ? disStr(mask.caption) : std::string();
        addGuideMask(mask.kind == MaskKind::kBoard, mask.width, mask.height, pointOf(mask.hole),
                     mask.arrow, mask.caption ? caption.c_str() : nullptr, mask.frame);
    }
    if (show->pointer.caption)
        addArrowAndText(pointOf(show->pointer.at), disStr(show->pointer.caption),
                        getChildByTag(kGuideHolderTag));
    if (show->dialog == Dialog::kNow) cover()->showTutorialDialog();
    if (show->dialog == Dialog::kNextFrame)
        runAction(engine::CallFunction::create(
            this, engine::selector<engine::VoidSelector>(&ZyBattleScene::showDialog)));
    // Has to stay last: a hook may complete the step, set another one or leave for the home map,
    // so code after it could act on a step that is already over.
    if (show->hook) show->hook(*this, step);
}

bool ZyBattleScene::playTutorialScript() {
    const int step = tutorial()->getCurrentStep();
    // The files are tried in order, and the first one that starts ends the search.
    for (const char* file : ZyBattleRules::tutorialScripts(step)) {
        if (ZyStoryManager::sharedInstance()->ShowAdvDlgWndByFile(
                file, true, this,
                engine::selector<engine::VoidSelector>(
                    static_cast<void (ZyBattleScene::*)()>(&ZyBattleScene::resume)))) {
            // Paused only once a story has started, because the story's end is what calls resume;
            // pausing earlier could leave the battle standing still.
            pauseSchedulerAndActions();
            if (m_dungeon) m_dungeon->pauseSchedulerAndActions();
            return true;
        }
    }
    // These steps move on when their story ends; one that cannot play has ended at once.
    if (ZyStoryLayer::endCompletesStep(step)) tutorial()->completeCurrentStep();
    // False tells the caller that no story is on and that nothing was paused here.
    return false;
}

void ZyBattleScene::tutorialBeginClear() {
    // The first group lists the rows whose mask is of kind kBoard, so a new row of that kind needs
    // its case here. The screen masks of steps 809 and 810 are not cleared here; the row of step
    // 811 removes them.
    switch (tutorial()->getCurrentStep()) {
    case 202:
    case 204:
    case 206:
    case 207:
    case 209:
    case 301: removeTag(kGuideMaskTag); break;
    case 508:
        if (m_team && m_team->getNode()) m_team->getNode()->removeChildByTag(kBlinkTextTag);
        break;
    default: break;
    }
}

void ZyBattleScene::DungeonController_NextLevelAppear() {
    if (!tutorial()->isTutorialRunning()) return;
    const int step = tutorial()->getCurrentStep();
    // The floor that showNextFloorTeam called in has arrived, which is what step 102 was waiting
    // for.
    if (step == 102) {
        tutorial()->completeCurrentStep();
    } else if (step == 206 || step == 506) {
        pauseAndShowAdv();
        // Reports the step read on entry, since the story may already have moved the tutorial on.
        ZyDataManager::sharedInstance()->reportTutorialStep(step);
    }
}

void ZyBattleScene::tutorialFinishAttack() {
    ZyTutorialManager* guide = tutorial();
    // Step 206 has no case here: it goes on when the next floor appears, in
    // DungeonController_NextLevelAppear.
    switch (guide->getCurrentStep()) {
    case 202:
    case 207:
    case 301: guide->completeCurrentStep(); break;
    case 204:
        // Completed first, so that the dialog belongs to the step after 204.
        guide->completeCurrentStep();
        cover()->showTutorialDialog();
        break;
    case 209:
        // Step 209 stays current during this second; showGetEggTutorial completes it when the
        // delay is over.
        runAction(engine::Sequence::create(
            {engine::Delay::create(1.0f),
             engine::CallFunction::create(this, engine::selector<engine::VoidSelector>(
                                                    &ZyBattleScene::showGetEggTutorial))}));
        break;
    case 509: {
        engine::Array* alive = aliveEnemies();
        // With no enemy left alive there is nobody to strike back, so the cut-in is skipped.
        if (!alive || alive->count() == 0) break;
        ZySkillReleaseEffect* cutIn = ZySkillReleaseEffect::create(99999, disStr(286), 5, true, 4);
        // Checked before the dungeon is paused, because the cut-in's callback is what resumes it.
        if (!cutIn) break;
        if (m_dungeon) m_dungeon->pauseSchedulerAndActions();
        // The light attack's first target strikes hard once the cut-in ends.
        if (ZyDungeonModel* model = m_dungeon ? m_dungeon->getModel() : nullptr)
            if (ZyPetModel* target = model->getAttackTarget(3))
                if (ZyPetData* card = target->getPetData()) card->setAtkAtLevelOne(14000);
        // The cast picks the resume overload that takes a sender, which lets the dungeon paused
        // above go on.
        cutIn->setCallback(
            this,
            engine::selector<engine::ObjectSelector>(
                static_cast<void (ZyBattleScene::*)(engine::Object*)>(&ZyBattleScene::resume)),
            nullptr);
        addChild(cutIn);
        break;
    }
    default: break;
    }
}

void ZyBattleScene::tutorialVictory(bool fromBanner) {
    ZyTutorialManager* guide = tutorial();
    const int step = guide->getCurrentStep();
    // Clears the pet or the teacher button of steps 303 and 304, which share this tag.
    if (step < 500) removeTag(kTutorialPetTag);
    // The order matters: the new step is set before the notification goes out, so that observers
    // read the new one, and the story is asked for after both.
    guide->setCurrentStep(ZyBattleRules::tutorialVictoryStep(step, fromBanner));
    engine::NotificationCenter::getInstance()->postNotification(kTutorialNextStepNotification);
    pauseAndShowAdv();
}
