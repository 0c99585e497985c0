// A rig for the pet screens: the bundled pictures and layouts, display strings that name their
// ids, a navigation root holding the screen under test, and taps and holds on grid cells through
// the real touch dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../RecordingPort.h"
#include "../ScreenFixture.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyNavigationController.h"
#include "Pets/ZyAllPetList.h"
#include "Pets/ZyPetHeaderCellInList.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Rig.h"

namespace testpets {

// "Ds<id>" for every display string the pet screens show; formats keep their conversions.
inline void loadNamingDisplayStrings() {
    std::string xml = "<DisStr>";
    auto add = [&xml](int id, const std::string& tail) {
        xml +=
            "<Str ID=\"" + std::to_string(id) + "\" Desp=\"Ds" + std::to_string(id) + tail + "\"/>";
    };
    for (int id : {124, 125, 126, 127, 128, 129, 130, 131, 133, 134, 135,
                   147, 148, 149, 150, 297, 298, 448, 449, 461, 500})
        add(id, "");
    add(132, " %d/%d");
    add(470, " %s");
    xml += "</DisStr>";
    CGameData::sharedInstance()->ParseDisStrData(xml);
}

struct PetScreenRig {
    engine::test::Rig rig;
    // What the screens' actions show.
    testport::RecordingPort port;

    explicit PetScreenRig(const engine::test::RigOptions& options = engine::test::RigOptions())
        : rig(options) {
        ZyLayout::sharedInstance()->setDesignSize(
            engine::Size(options.designWidth, options.designHeight));
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_TEST_DATA "/../../data");
        // The head cells' frames and the stars.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
        loadNamingDisplayStrings();
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
    }

    // The screen as the root of a new navigation controller, entered.
    ZyNavigationController* show(ZyLayer* screen) {
        SceneManager::sharedInstance()->addNavigationLayer(screen, true, kZyAnimationNone);
        rig.stepFrames(2);
        return dynamic_cast<ZyNavigationController*>(
            SceneManager::sharedInstance()->getCurrentRunningLayer());
    }

    // A screen holding a grid of that kind at the pet screens' place.
    ZyAllPetList* showGrid(int kind, float height, bool emptyCell = false, int remainingCost = 0) {
        ZyLayer* screen = ZyLayer::create();
        ZyAllPetList* grid = ZyAllPetList::create(kind, height, emptyCell, remainingCost);
        grid->setPosition(ZyGetScreenPoint(35, 240, kZyAlignmentBottomLeft));
        screen->addChild(grid);
        show(screen);
        return grid;
    }

    static ZyPetHeaderCellInList* cell(ZyAllPetList* grid, unsigned idx) {
        return dynamic_cast<ZyPetHeaderCellInList*>(grid->getTableView()->cellAtIndex(idx));
    }
    // The shown cell with that card; null when none shows it.
    static ZyPetHeaderCellInList* cellOf(ZyAllPetList* grid, const ZyCardData* card) {
        for (unsigned idx : grid->getTableView()->getShownIndices()) {
            ZyPetHeaderCellInList* c = cell(grid, idx);
            if (c && c->getCardData() == card) return c;
        }
        return nullptr;
    }
    // The middle of the picture a button shows, which is what takes its touches.
    static engine::Point middleOf(ZyButton* button) {
        return engine::test::Rig::centerOf(button->getCurrentImage());
    }
    void tapButton(ZyButton* button) {
        ASSERT_NE(button, nullptr);
        rig.tap(middleOf(button));
    }
    void tapCell(ZyAllPetList* grid, unsigned idx) {
        ZyPetHeaderCellInList* c = cell(grid, idx);
        ASSERT_NE(c, nullptr) << "cell " << idx << " is not shown";
        rig.tap(middleOf(c->getHeadButton()));
    }
    // Held past the buttons' twelve frames.
    void holdCell(ZyAllPetList* grid, unsigned idx) {
        ZyPetHeaderCellInList* c = cell(grid, idx);
        ASSERT_NE(c, nullptr) << "cell " << idx << " is not shown";
        rig.hold(middleOf(c->getHeadButton()), 0.25);
    }
    // The internal-check boxes shown so far.
    size_t assertBoxes() const {
        size_t n = 0;
        for (const engine::MessageBoxRecord& box : rig.messageBoxes())
            if (box.title == "Assert error") ++n;
        return n;
    }
};

}  // namespace testpets
