// The game's tables: grid geometry, the scroll step, touches, the move filter, removals and the
// scroll bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "../../ScreenFixture.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTableView.h"
#include "engine/base/Array.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/test/Fixtures.h"

namespace {
// n cells of w x h in c columns; records touches and removals.
struct Source : ZyRowLineTableViewDataSource, ZyTableViewDelegate {
    // By default 11 cells stand in 5 columns, which makes two full rows and a third with a single
    // cell. At 118 points a cell that is 590 wide and 354 high.
    unsigned n = 11, c = 5;
    float w = 118, h = 118;
    std::vector<unsigned> touched, removed;
    std::vector<unsigned>* order = nullptr;  // removal and data-source calls, in order
    engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(w, h); }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* t, unsigned) override {
        // A recycled cell is used before a new one is made. Cells stay blank, as the tests read
        // only their index and position.
        engine::TableViewCell* cell = t->dequeueCell();
        return cell ? cell : engine::TableViewCell::create();
    }
    unsigned numberOfCellsInTableView(engine::TableView*) override { return n; }
    unsigned numberOfColumnsInRow() override { return c; }
    void tableCellTouched(engine::TableView*, engine::TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
    void tableCellRemovedAtIndex(engine::TableView* t, unsigned idx) override {
        removed.push_back(idx);
        EXPECT_EQ(t->getCellCount(), n);  // before the table moved anything
        // The count drops inside the callback, so the table sees the smaller number when it asks
        // again after telling the delegate.
        --n;
    }
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
};

// The shown indices are the used cells' indices, sorted, each once, each on its origin.
void expectConsistent(ZyRowLineTableView* t) {
    // The used cells are read in the order they are held and not sorted here, so the comparison
    // also fails when they are out of order or one index appears twice.
    const engine::Array* used = t->getUsedCells();
    std::vector<unsigned> indices;
    for (unsigned i = 0; i < used->count(); ++i)
        indices.push_back(static_cast<engine::TableViewCell*>(used->objectAtIndex(i))->getIdx());
    std::vector<unsigned> shown(t->getShownIndices().begin(), t->getShownIndices().end());
    EXPECT_EQ(indices, shown);
    for (unsigned i = 0; i < used->count(); ++i) {
        auto* cell = static_cast<engine::TableViewCell*>(used->objectAtIndex(i));
        // After a removal no used cell may keep an index past the new end.
        EXPECT_LT(cell->getIdx(), t->getCellCount());
        EXPECT_TRUE(cell->getPosition().equals(t->_offsetFromIndex(cell->getIdx())));
    }
}

// A grid in a running scene, with one Source as both data source and delegate. The view is as wide
// as five cells and by default two rows high, and stands at y 100, so it covers y 100 to 336.
struct GridRig {
    engine::test::Rig rig;
    Source source;
    engine::Scene* scene;
    ZyRowLineTableView* grid = nullptr;
    GridRig(unsigned n = 11, float viewHeight = 236) {
        // The count has to be set before the grid is made, as the tests read its rows and cells
        // without asking for a reload.
        source.n = n;
        scene = rig.runScene();
        grid = ZyRowLineTableView::create(&source, engine::Size(590, viewHeight));
        grid->setDelegate(&source);
        grid->setPosition(engine::Point(0, 100));
        scene->addChild(grid);
    }
};
}  // namespace

TEST(ZyRowLineTableView, GridGeometry) {
    GridRig r;
    // 11 cells in 5 columns are 2.2 rows, rounded up to 3, and 3 * 118 = 354.
    EXPECT_EQ(r.grid->getRows(), 3u);
    EXPECT_FLOAT_EQ(r.grid->getContainer()->getContentSize().height, 354);
    EXPECT_FLOAT_EQ(r.grid->getContainer()->getContentSize().width, 590);
    // Index 7: column 2, row 1, counted from the top.
    EXPECT_TRUE(r.grid->_offsetFromIndex(7).equals(engine::Point(236, 354 - 118 - 118)));
    EXPECT_TRUE(r.grid->_offsetFromIndex(0).equals(engine::Point(0, 236)));
    // The reverse of the offset: y 236 is the origin of the top row, y 0 that of the third.
    EXPECT_EQ(r.grid->rowOfOffset(engine::Point(0, 236)), 0u);
    EXPECT_EQ(r.grid->rowOfOffset(engine::Point(0, 0)), 2u);
    EXPECT_EQ(r.grid->rowOfOffset(engine::Point(0, -500)), 2u);  // held to the last row

    // No cells means no rows and no height, and no cell is made.
    GridRig empty(0);
    EXPECT_EQ(empty.grid->getRows(), 0u);
    EXPECT_FLOAT_EQ(empty.grid->getContainer()->getContentSize().height, 0);
    EXPECT_EQ(empty.grid->getUsedCells()->count(), 0u);
}

TEST(ZyRowLineTableView, ScrollStepRecyclesAndFillsWholeRows) {
    GridRig r(40, 236);  // 8 rows, two shown
    std::vector<unsigned> shown(r.grid->getShownIndices().begin(), r.grid->getShownIndices().end());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0u);
    // Index 4 of each five is the last column, so a row is never filled halfway.
    EXPECT_EQ(shown.back() % 5, 4u);  // whole rows
    expectConsistent(r.grid);
    // Down by three rows.
    engine::Point offset = r.grid->getContentOffset();
    // The content is 944 high in a view of 236, so the top shows at offset -708. Adding 354 gives
    // -354 and makes row 3, which starts with index 15, the first one shown.
    r.grid->setContentOffset(engine::Point(0, offset.y + 3 * 118));
    shown.assign(r.grid->getShownIndices().begin(), r.grid->getShownIndices().end());
    EXPECT_EQ(shown.front(), 15u);
    // Two rows fit the view and a third may be touched at its edge, which makes 15 cells at most.
    EXPECT_LE(shown.size(), 15u);  // rows 0..2 recycled, not kept
    expectConsistent(r.grid);
}

TEST(ZyRowLineTableView, ATapIsReportedOnceAndTheRightEdgeIsRefused) {
    GridRig r;
    // With the design as large as the window, the margin of 60 is 60 window points.
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    ASSERT_TRUE(r.rig.tapCell(r.grid, 7));
    EXPECT_EQ(r.source.touched, std::vector<unsigned>{7});
    // Inside the view but within 60 points of the window's right edge.
    r.rig.tap(engine::Point(585, 200));
    // The refused strip starts at 640 - 60 = 580, and the tap at 585 lies in it though the view
    // reaches 590. The list still holds only the earlier tap.
    EXPECT_EQ(r.source.touched, std::vector<unsigned>{7});
    r.rig.drag(engine::Point(100, 150), engine::Point(100, 250), 5);
    EXPECT_EQ(r.source.touched, std::vector<unsigned>{7});  // a drag reports nothing
}

TEST(ZyTableView, MovesBelowTenPointsAreDropped) {
    // Two moves of 9 add up to 18 and still scroll nothing, so the limit applies to each move and
    // not to their sum. A move of exactly 10 gets through.
    for (float step : {9.0f, 10.0f}) {
        GridRig r(40);
        const float before = r.grid->getContentOffset().y;
        r.rig.touchDown(0, engine::Point(100, 150));
        r.rig.stepFrames(1);
        r.rig.touchMove(0, engine::Point(100, 150 + step));
        r.rig.stepFrames(1);
        r.rig.touchMove(0, engine::Point(100, 150 + 2 * step));
        r.rig.touchUp(0, engine::Point(100, 150 + 2 * step));
        r.rig.stepFrames(1);
        if (step < 10)
            EXPECT_FLOAT_EQ(r.grid->getContentOffset().y, before) << step;
        else
            EXPECT_NE(r.grid->getContentOffset().y, before) << step;
    }
}

TEST(ZyTableView, RegistersNineAboveItsLayerWithoutSwallowing) {
    engine::test::Rig rig;
    engine::Scene* scene = rig.runScene();
    testscreen::HookScreen* screen = testscreen::HookScreen::create();
    scene->addChild(screen);
    Source source;
    ZyTableView* table = ZyTableView::create(&source, engine::Size(300, 300));
    screen->addChild(table);
    // Asserted first because the table's priority is counted from it: -10 - 9 = -19. Lower numbers
    // are asked earlier, so the table comes before its screen.
    ASSERT_EQ(screen->getTouchPriority(), -10);
    const engine::TouchDispatcher::TargetedEntry entry = engine::test::Rig::touchEntryOf(table);
    EXPECT_TRUE(entry.registered);
    EXPECT_EQ(entry.priority, -19);
    // Not swallowing lets a touch go on to the handlers after the table.
    EXPECT_FALSE(entry.swallows);
    EXPECT_EQ(table->getCellCount(), 11u);

    // The grid registers the same way.
    ZyRowLineTableView* grid = ZyRowLineTableView::create(&source, engine::Size(300, 300));
    screen->addChild(grid);
    EXPECT_EQ(engine::test::Rig::touchEntryOf(grid).priority, -19);
    EXPECT_FALSE(engine::test::Rig::touchEntryOf(grid).swallows);
}

TEST(ZyRowLineTableView, RandomRemovalsTellTheDelegateFirstAndKeepTheBookkeeping) {
    GridRig r(60, 236);
    // A fixed seed repeats the same scrolls and removals in every run, so a failure can be
    // reproduced.
    srand48(3);
    for (int round = 0; round < 40 && r.source.n > 0; ++round) {
        // Scroll somewhere, then remove a random index, shown or not.
        const engine::Point max = r.grid->minContainerOffset();
        // Offsets run from 0, where the last row shows, down to the minimum, where the first does;
        // the random factor of 0 to 0.99 picks a place between them.
        r.grid->setContentOffset(
            engine::Point(0, max.y * static_cast<float>(lrand48() % 100) / 100));
        // Adding 2 to the range also draws n and n + 1, the two indices just past the end.
        const unsigned idx = static_cast<unsigned>(lrand48() % (r.source.n + 2));
        // Kept beforehand, because the delegate lowers n during the removal.
        const unsigned before = r.source.n;
        r.source.removed.clear();
        r.grid->removeCellAtIndex(idx);
        if (idx < before) {
            EXPECT_EQ(r.source.removed, std::vector<unsigned>{idx});
            EXPECT_EQ(r.grid->getCellCount(), before - 1);
        } else {
            EXPECT_TRUE(r.source.removed.empty());  // an index past the end does nothing
        }
        expectConsistent(r.grid);
    }
}

TEST(ZyScrollBar, FollowsTheViewAndScrollsItWhenHeld) {
    engine::test::Rig rig;
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    rig.addFile("thumb.png", engine::test::pngHeader(10, 40));
    rig.addFile("track.png", engine::test::pngHeader(10, 312));
    engine::Scene* scene = rig.runScene();
    Source source;
    source.n = 20;
    source.c = 1;
    source.h = 50;
    // 20 cells of 50 are 1000 points in a view of 500, so the offset runs from -500 at the top to
    // 0 at the bottom.
    ZyTableView* view = ZyTableView::create(&source, engine::Size(500, 500));  // C = 2V
    scene->addChild(view);
    // A bar without a view to follow is not made.
    EXPECT_EQ(ZyScrollBar::create("thumb.png", "track.png", nullptr), nullptr);
    ZyScrollBar* bar = ZyScrollBar::create("thumb.png", "track.png", view);
    bar->setPosition(engine::Point(600, 800));
    scene->addChild(bar);
    EXPECT_FLOAT_EQ(bar->getTopLimit(), 790);
    EXPECT_FLOAT_EQ(bar->getBottomLimit(), 500);
    bar->setScale(0.5f);  // a 960-point window: the bottom follows the shorter track
    EXPECT_FLOAT_EQ(bar->getBottomLimit(), 800 - 156 + 15);
    // Setting the box position puts the bottom limit back to 500. The thumb's travel for the steps
    // below is then 790 - 500 = 290 points.
    bar->setBoxPosition(engine::Point(600, 800));
    EXPECT_FLOAT_EQ(bar->getBottomLimit(), 500);
    rig.stepFrames(1);
    EXPECT_FLOAT_EQ(bar->getThumb()->getPosition().y, 790);  // the top shows
    view->setContentOffset(engine::Point(0, -250));          // halfway
    // The thumb is read after a frame, once the bar has followed the view's new offset.
    rig.stepFrames(1);
    // Half of the travel is 145, and 790 - 145 = 645.
    EXPECT_FLOAT_EQ(bar->getThumb()->getPosition().y, 645);

    // Held on the track for 0.6 s: nothing; 0.8 s: the thumb jumps to the finger.
    rig.hold(engine::Point(600, 560), 0.6);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -250);
    rig.touchDown(0, engine::Point(600, 560));
    rig.advance(0.8);
    EXPECT_FLOAT_EQ(bar->getThumb()->getPosition().y, 560);
    EXPECT_EQ(bar->getMode(), ZyScrollBar::kDragging);
    // The finger is 230 of 290 points down, about 0.793 of the way, so the offset is -500 * 0.207,
    // or about -103.4.
    EXPECT_NEAR(view->getContentOffset().y, -500 * (1 - (790 - 560) / 290.0f), 1e-2);
    rig.touchUp(0, engine::Point(600, 560));
    EXPECT_EQ(bar->getMode(), ZyScrollBar::kIdle);

    // A move of 20 points cancels a pending hold.
    rig.touchDown(0, engine::Point(600, 505));
    EXPECT_EQ(bar->getMode(), ZyScrollBar::kHoldPending);
    rig.stepFrames(2);
    // From 505 to 530 is 25 points, beyond the 20 allowed, so the full second that follows brings
    // no jump and the thumb stays where the last drag left it.
    rig.touchMove(0, engine::Point(600, 530));
    rig.advance(1.0);
    EXPECT_EQ(bar->getMode(), ZyScrollBar::kHoldPending);  // cancelled: no jump
    EXPECT_FLOAT_EQ(bar->getThumb()->getPosition().y, 560);
    rig.touchUp(0, engine::Point(600, 530));
}

TEST(ZyScrollBar, ThumbStaysAtTheTopWhenTheContentFitsAndEarlyRegistrationStands) {
    engine::test::Rig rig;
    ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
    engine::Scene* scene = rig.runScene();
    Source source;
    source.n = 10;
    source.c = 1;
    source.h = 50;
    // 10 cells of 50 fill the view exactly. With nothing to scroll there is no fraction to place
    // the thumb by, so it rests at the top limit.
    ZyTableView* view = ZyTableView::create(&source, engine::Size(500, 500));  // C = V
    scene->addChild(view);
    ZyScrollBar* bar = ZyScrollBar::create("thumb.png", "track.png", view);
    bar->setBoxPosition(engine::Point(600, 800));
    // Without a parent there is no layer to count from, so the priority is plain -4. Entering the
    // screen later must not replace this registration with the usual one.
    bar->setProhibitClickRoll(false);  // no parent yet: at -4, not swallowing
    testscreen::HookScreen* screen = testscreen::HookScreen::create();
    scene->addChild(screen);
    screen->addChild(bar);
    rig.stepFrames(1);
    EXPECT_FLOAT_EQ(bar->getThumb()->getPosition().y, bar->getTopLimit());
    // The early registration stands when the bar enters.
    engine::TouchDispatcher::TargetedEntry entry = engine::test::Rig::touchEntryOf(bar);
    EXPECT_TRUE(entry.registered);
    EXPECT_EQ(entry.priority, -4);
    EXPECT_FALSE(entry.swallows);
    // The screen's reference goes with the removal; this one keeps the bar alive so that it can be
    // added again.
    engine::RefPtr<ZyScrollBar> keep(bar);
    bar->removeFromParent(false);
    // Leaving the scene ends the registration, and with it the early setting.
    EXPECT_FALSE(engine::test::Rig::touchEntryOf(bar).registered);
    // Entering again it registers 4 above its layer, swallowing.
    screen->addChild(bar);
    entry = engine::test::Rig::touchEntryOf(bar);
    EXPECT_TRUE(entry.registered);
    EXPECT_EQ(entry.priority, screen->getTouchPriority() - 4);
    // The screen stands at -10, and -10 - 4 = -14.
    EXPECT_EQ(entry.priority, -14);
    EXPECT_TRUE(entry.swallows);
}

// The list is never added to the scene, so its count and first cell show that createList loads the
// cells by itself.
TEST(ZyTableView, ListIsVerticalTopDownPlacedAndLoaded) {
    engine::test::Rig rig;
    rig.runScene();
    Source source;
    ZyTableView* list =
        ZyTableView::createList(&source, &source, engine::Size(590, 300), engine::Point(15, 150));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), engine::ScrollViewDirection::Vertical);
    EXPECT_EQ(list->getVerticalFillOrder(), engine::TableViewFillOrder::TopDown);
    // Source has several bases, so its address as a scroll view delegate may differ from its own;
    // the cast makes the two pointers comparable.
    EXPECT_EQ(list->getDelegate(), static_cast<engine::ScrollViewDelegate*>(&source));
    EXPECT_TRUE(list->getPosition().equals(engine::Point(15, 150)));
    EXPECT_EQ(list->getCellCount(), source.n);
    // Filled from the top: cell 0 stands at the container's top.
    ASSERT_NE(list->cellAtIndex(0), nullptr);
    // A cell is placed by its lower edge, so the first one stands one cell height, 118, below the
    // top of the container.
    EXPECT_FLOAT_EQ(list->cellAtIndex(0)->getPosition().y,
                    list->getContainer()->getContentSize().height - source.h);
}
