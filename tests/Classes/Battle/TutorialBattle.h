// The tutorial's battles played headless as a player would, for the tests that go through them:
// the steps as they are announced, a matching drag, and the loop that taps stories, covers and
// dialogs through and lets the test move at each settled moment.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Battle/AttackForce/ZyAttackForceBar.h"
#include "Battle/Board/ZyStoneBoardController.h"
#include "Battle/Board/ZyStoneBoardView.h"
#include "Battle/Board/ZyStoneMatrix.h"
#include "Battle/Model/ZyStoneBoardModel.h"
#include "Battle/Scene/ZyBattleControllerSides.h"
#include "Battle/ZyBattleScene.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/UI/ZyTutorialLayer.h"
#include "Story/ZyStoryLayer.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/test/Rig.h"

namespace tutorialbattle {

// A straight drag on the shown rows that lines up three of a kind, shortest first: the cells the
// stone passes, or none.
inline std::vector<std::pair<int, int>> findMatchingDrag(ZyStoneBoardModel* board) {
    int types[kBoardRows][kBoardColumns];
    for (int row = 0; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column)
            types[row][column] = board->getStoneType(column, row);
    auto lined = [&](const int(&t)[kBoardRows][kBoardColumns]) {
        for (int row = kBoardFirstVisibleRow; row < kBoardRows; ++row)
            for (int column = 0; column < kBoardColumns; ++column) {
                const int type = t[row][column];
                if (type < 0) continue;
                if (column + 2 < kBoardColumns && t[row][column + 1] == type &&
                    t[row][column + 2] == type)
                    return true;
                if (row + 2 < kBoardRows && t[row + 1][column] == type &&
                    t[row + 2][column] == type)
                    return true;
            }
        return false;
    };
    const std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int length = 1; length < kBoardColumns; ++length)
        for (int row = kBoardFirstVisibleRow; row < kBoardRows; ++row)
            for (int column = 0; column < kBoardColumns; ++column)
                for (const auto& step : steps) {
                    int t[kBoardRows][kBoardColumns];
                    std::copy(&types[0][0], &types[0][0] + kBoardRows * kBoardColumns, &t[0][0]);
                    std::vector<std::pair<int, int>> cells{{column, row}};
                    int c = column, r = row;
                    for (int i = 0; i < length; ++i) {
                        const int nc = c + step.first, nr = r + step.second;
                        if (nc < 0 || nc >= kBoardColumns || nr < kBoardFirstVisibleRow ||
                            nr >= kBoardRows)
                            break;
                        std::swap(t[r][c], t[nr][nc]);
                        c = nc;
                        r = nr;
                        cells.emplace_back(c, r);
                    }
                    if (static_cast<int>(cells.size()) == length + 1 && lined(t)) return cells;
                }
    return {};
}

// The tutorial's steps as the manager announces them. A step that completes within its own
// display is announced after the one it leads to, so it shows as that one once.
class StepLog : public engine::Object {
public:
    StepLog() {
        autorelease();
        engine::NotificationCenter::getInstance()->addObserver(
            this, engine::selector<engine::NotificationSelector>(&StepLog::onStep),
            kTutorialNextStepNotification);
    }
    ~StepLog() override {
        engine::NotificationCenter::getInstance()->removeObserver(this,
                                                                  kTutorialNextStepNotification);
    }
    void onStep(engine::Object*) {
        const int step = ZyTutorialManager::sharedInstance()->getCurrentStep();
        if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    std::vector<int> steps;
};

inline std::string bundledText(const char* file) {
    std::string bytes;
    EXPECT_TRUE(engine::FileUtils::getInstance()->getFileData(file, bytes)) << file;
    return bytes;
}

// A tutorial battle played headless as a player would: stories, covers and dialogs are tapped
// through, and at each settled moment (every half second, with no story and no cover waiting for
// a tap, the board open) `act` makes the player's move for the step, if any.
struct TutorialPlay {
    engine::test::Rig& rig;
    engine::RefPtr<ZyBattleScene> scene;
    ZyAtkForceControllerSide* team;
    ZyAtkForceController* controller = team->getController();
    ZyStoneMatrix* matrix = controller->getStoneBoardController()->getBoardView()->getMatrix();
    ZyStoneBoardModel* board = controller->getStoneBoardController()->getModel();
    engine::RefPtr<StepLog> log = new StepLog();
    std::map<int, std::string> stories;  // by the step it began at, its first line
    std::vector<int> acted;              // the step of each move the player made

    TutorialPlay(engine::test::Rig& r, ZyBattleScene* battle, ZyAtkForceControllerSide* side)
        : rig(r), scene(battle), team(side) {}
    static ZyLayer* root() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
    engine::Point centre(int column, int row) const {
        return matrix->convertToWorldSpace(matrix->convertIndexToPos(column, row));
    }
    void tap(const engine::Point& point) {
        rig.touchDown(0, point);
        rig.stepFrames(1);
        rig.touchUp(0, point);
    }
    void drag(const std::vector<std::pair<int, int>>& cells) {
        rig.touchDown(0, centre(cells[0].first, cells[0].second));
        for (size_t i = 1; i < cells.size(); ++i) {
            rig.stepFrames(2);
            rig.touchMove(0, centre(cells[i].first, cells[i].second));
        }
        rig.stepFrames(2);
        rig.touchUp(0, centre(cells.back().first, cells.back().second));
    }
    // A drag that lines up three of a kind, where the guide asks for any move.
    void freeDrag(int step) {
        const auto cells = findMatchingDrag(board);
        ASSERT_FALSE(cells.empty()) << step;
        acted.push_back(step);
        drag(cells);
    }
    // Until the battle is left, within five minutes of play.
    void run(const std::function<void(int step)>& act) {
        ZyTutorialManager* guide = ZyTutorialManager::sharedInstance();
        const engine::Point tapPoint(320, 900);
        bool storyShown = false;
        for (int frame = 0; frame < 60 * 300; ++frame) {
            rig.stepFrames(1);
            const int step = guide->getCurrentStep();
            const auto& playing = ZyStoryLayer::playingScenes();
            if (!playing.empty() && !storyShown) {
                std::string line;
                for (const AdvAction& page : playing.back()->scene().pages)
                    for (const XMLEffect& wnd : page.steps)
                        if (line.empty() && wnd.wndKind == "TalkWnd") line = wnd.msg;
                stories[step] = line;
            }
            storyShown = !playing.empty();
            if (root() != scene.get()) return;  // the battle is left
            if (frame % 30 != 0) continue;
            ZyTutorialLayer* cover = ZyTutorialGuide::sharedInstance()->getCoverLayer();
            if (storyShown || (cover && cover->getParent() && cover->isTouchCompletesStep())) {
                tap(tapPoint);
                continue;
            }
            if (team->isTurnInProgress() || controller->isNoTouch()) continue;
            act(step);
        }
        ADD_FAILURE() << "the battle was not left; the step is " << guide->getCurrentStep();
    }
    // Each story began at its step and came from its script.
    void expectStories(const std::map<int, const char*>& scripts) {
        EXPECT_EQ(stories.size(), scripts.size());
        for (const auto& script : scripts) {
            const std::string& line = stories[script.first];
            EXPECT_FALSE(line.empty()) << script.first;
            EXPECT_NE(bundledText(script.second).find(line), std::string::npos) << script.first;
        }
    }
};

// The player's move at a settled moment of the first guide battle: the drags along the paths the
// masks open, the friend's skill released from its head cell and confirmed through the hole over
// its dialog, and free drags where the guide asks for any move.
inline void firstBattleMove(TutorialPlay& play, int step) {
    ZyBattleScene* scene = play.scene;
    ZyAtkForceController* controller = play.controller;
    ZyLayer* screen = TutorialPlay::root();
    static const std::map<int, std::vector<std::pair<int, int>>> paths = {
        {202, {{2, 5}, {1, 5}, {0, 5}, {0, 6}, {0, 7}}},
        {204, {{3, 5}, {4, 5}, {5, 5}, {5, 6}, {5, 7}}},
        {206, {{5, 7}, {4, 7}, {3, 7}, {3, 8}, {3, 9}}},
    };
    // The middle of the hole that the guide opens over the skill's confirmation.
    const engine::Point confirmHole =
        ZyGetScreenPoint(110, -105, kZyAlignmentLeft) + engine::Point(75, 30);
    auto path = paths.find(step);
    if (path != paths.end() && scene->getChildByTag(ZyBattleScene::kGuideMaskTag)) {
        play.acted.push_back(step);
        play.drag(path->second);
        // The move's start took the mask away and the move ended the turn.
        EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kGuideMaskTag), nullptr) << step;
        EXPECT_TRUE(play.team->isTurnInProgress()) << step;
    } else if (step == 503 && scene->getChildByTag(ZyBattleScene::kSkillArrowTag)) {
        // A drag is refused; the friend's head cell brings up its skill's confirmation.
        play.drag({{0, 9}, {1, 9}});
        EXPECT_FALSE(play.team->isTurnInProgress());
        ZyPetHeadCell* cell = controller->getAttackForceBar()->getPetCell(5);
        ASSERT_NE(cell, nullptr);
        play.acted.push_back(step);
        play.tap(cell->convertToWorldSpace(cell->getUnitFace()->getPosition()));
        EXPECT_EQ(scene->getChildByTag(ZyBattleScene::kSkillArrowTag), nullptr);
        ASSERT_NE(screen->getChildByTag(ZyBattleScene::kPopupTag), nullptr);
        engine::Node* mask = screen->getChildByTag(ZyBattleScene::kGuideMaskTag);
        ASSERT_TRUE(dynamic_cast<ZyGuideMaskLayer*>(mask));
        EXPECT_EQ(mask->getZOrder(), 180);
    } else if (step == 504 && screen->getChildByTag(ZyBattleScene::kPopupTag)) {
        // Outside the hole the mask keeps the dialog from the touch.
        play.tap(engine::Point(450, confirmHole.y));
        EXPECT_NE(screen->getChildByTag(ZyBattleScene::kPopupTag), nullptr);
        play.acted.push_back(step);
        play.tap(confirmHole);
    } else if ((step == 508 || step == 509) &&
               !scene->getChildByTag(ZyBattleScene::kGuideMaskTag)) {
        play.freeDrag(step);
    }
}

}  // namespace tutorialbattle
