// Scroll views and table views: dragging, bounce, deceleration, animated offsets, clipping, cell
// reuse and the index bookkeeping, taps on cells, and freeing a torn-down table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "engine/test/Rig.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

using namespace engine;

namespace {

// Drives scroll views and table views with scripted touches and stepped frames, then compares
// offsets, reports and cells with worked-out numbers. A vertical offset is the container's
// position in the view: view height minus content height shows the top, and 0 shows the bottom.
// ScrollFixture supplies the rig, the scene and this journal of offset reports; TableFixture adds
// a data source whose list of ids is the model the table must match. Tests change that list first
// and tell the table afterwards, and expectConsistent then compares the two.
struct ScrollJournal : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override {
        offsets.push_back(view->getContentOffset());
        // One is added so that the numbers can be compared with those counted from rig.frame() in
        // the animated-offset test.
        frames.push_back(Director::getInstance()->getFrameCount() + 1);
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    std::vector<Point> offsets;
    std::vector<uint64_t> frames;
    int zooms = 0;
};

// A one-by-one layer that claims every touch and swallows nothing.
struct Watcher : Layer {
    static Watcher* create(int priority) {
        auto* w = new Watcher();
        if (!w->init()) return finishCreate(w, false);
        w->setTouchMode(TouchMode::OneByOne);
        w->setTouchPriority(priority);
        w->setTouchEnabled(true);
        return finishCreate(w, true);
    }
    // Registers with swallowing off, so a touch this layer claims still reaches delegates that
    // come after it.
    void registerWithTouchDispatcher() override {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                           false);
    }
    // Claims the touch wherever it lands and whether or not the layer is visible, so the count
    // tells which touches got this far.
    bool touchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// A scroll view that swallows what it claims, as a game's own may.
struct SwallowingScrollView : ScrollView {
    static SwallowingScrollView* create(const Size& size) {
        auto* v = new SwallowingScrollView();
        return finishCreate(v, v->initWithViewSize(size));
    }
    // Takes a priority 5 lower than its own setting and turns swallowing on, so a touch it claims
    // does not reach the Watcher.
    void registerWithTouchDispatcher() override {
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
            this, getTouchPriority() - 5, true);
    }
};

// A 200 x 200 view at (100, 100), vertical, over a 200 x `height` content shown from its top.
struct ScrollFixture : ::testing::Test {
    void SetUp() override { scene = rig.runScene(); }
    ScrollView* makeView(float height) {
        ScrollView* view = ScrollView::create(Size(200, 200));
        view->setPosition(Point(100, 100));
        view->setDirection(ScrollViewDirection::Vertical);
        view->setContentSize(Size(200, height));
        // The smallest offset depends on the view and content sizes, so both are set before it is
        // read: a height of 600 gives 200 - 600 = -400. The delegate is attached afterwards, which
        // keeps this first placement out of the journal.
        view->setContentOffset(view->minContainerOffset());
        view->setDelegate(&journal);
        scene->addChild(view);
        return view;
    }
    // Waits until the view neither coasts nor animates. The result has to be checked, since the
    // frame limit can run out first.
    bool settle(ScrollView* view, int maxFrames) {
        return rig.stepUntil([view] { return !view->isDecelerating() && !view->isAnimating(); },
                             maxFrames);
    }
    test::Rig rig;
    Scene* scene = nullptr;
    ScrollJournal journal;
};

}  // namespace

TEST_F(ScrollFixture, ContentFollowsTheFingerOncePastTheSlop) {
    ScrollView* view = makeView(600);
    EXPECT_EQ(view->getContentOffset(), Point(0, -400));  // the top shows
    EXPECT_EQ(view->getViewRect(), Rect(100, 100, 200, 200));

    rig.touchDown(0, Point(200, 150));
    rig.touchMove(0, Point(200, 154));  // within the slop
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Point(0, -400));
    // The content moves by the whole 10 points from the touch-down at 150, including the 4 that
    // had been held back by the slop: -400 + 10 = -390.
    rig.touchMove(
        0, Point(230, 160));  // past it: the content keeps up with the finger, across ignored
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Point(0, -390));
    // The view ends at y = 300, so this point is outside it although the same finger is still
    // down.
    rig.touchMove(0, Point(230, 400));  // outside the view: the content stays
    EXPECT_EQ(view->getContentOffset(), Point(0, -390));
    rig.touchUp(0, Point(230, 400));
    rig.stepFrames(1);

    view->setContentOffset(Point(0, -400));
    rig.dragScrollView(view, Point(0, 100));
    EXPECT_EQ(view->getContentOffset(), Point(0, -300));
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(journal.zooms, 0);
}

TEST_F(ScrollFixture, DraggedPastItsBoundsItReturnsInsideInTheAnimationTime) {
    ScrollView* view = makeView(600);
    rig.dragScrollView(view, Point(0, -60));  // pulls the top down, past the bound
    // The top bound is -400, so the content is 60 past it when the finger lifts and the return
    // animation is already running.
    EXPECT_EQ(view->getContentOffset(), Point(0, -460));
    EXPECT_TRUE(view->isAnimating());
    // Cleared so that the last entry comes from the return and not from the drag.
    journal.offsets.clear();
    EXPECT_TRUE(settle(view, 12));
    EXPECT_EQ(view->getContentOffset(), Point(0, -400));
    EXPECT_EQ(journal.offsets.back(), Point(0, -400));

    view->setBounceable(false);
    rig.touchDown(0, Point(200, 200));
    // The finger moves down 99 points, which would give -499, but without bounce the content does
    // not leave the bound.
    rig.touchMove(0, Point(200, 100 + 1));
    EXPECT_EQ(view->getContentOffset(), Point(0, -400));  // held at the bound while dragged
    // Movement counts from the finger's last position, not from where the content first hit the
    // bound: 290 - 101 = 189, with no distance to make up first.
    rig.touchMove(0, Point(200, 290));
    EXPECT_EQ(view->getContentOffset(), Point(0, -400 + 189));
    rig.touchUp(0, Point(200, 290));
    rig.stepFrames(1);
}

TEST_F(ScrollFixture, FlickCoastsSlowingEachFrameAndSettlesInBoundedFrames) {
    ScrollView* view = makeView(3000);
    rig.flickScrollView(view, Point(0, 60), 3);  // 20 points a frame at the release
    EXPECT_TRUE(view->isDecelerating());
    uint64_t released = rig.frame();
    ASSERT_TRUE(settle(view, 200));
    // 20 x (1 + 0.95 + ... + 0.95^71): the last step leaves less than 0.5 a frame.
    EXPECT_NEAR(view->getContentOffset().y, -2800 + 60 + 400 * (1 - std::pow(0.95, 72)), 0.05);
    // The 72 coasting steps plus two frames of margin.
    EXPECT_LE(rig.frame() - released, 74u);

    // Coasting into the end stops at the bounce band and comes back inside.
    view->setContentOffset(Point(0, -150));
    rig.flickScrollView(view, Point(0, 60), 3);
    ASSERT_TRUE(settle(view, 200));
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
    float furthest = 0;
    // The journal still holds the first flick, but those offsets are negative and cannot affect a
    // maximum that starts at 0.
    for (const Point& p : journal.offsets) furthest = std::max(furthest, p.y);
    EXPECT_EQ(furthest, 40);  // a fifth of the view past the bound

    // A finger that rests before lifting does not fling.
    view->setContentOffset(Point(0, -1000));
    // The distance and number of moves match the flick above, so the rest before lifting is what
    // makes the difference.
    rig.dragScrollView(view, Point(0, 60), 3);
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_EQ(view->getContentOffset(), Point(0, -940));
}

TEST_F(ScrollFixture, AnimatedOffsetReportsEachFrameThatMovesIt) {
    ScrollView* view = makeView(600);
    journal.offsets.clear();
    // Without animation the offset is set and reported inside the call, with no frame stepped.
    view->setContentOffset(Point(0, -100));
    EXPECT_EQ(journal.offsets.size(), 1u);

    journal.offsets.clear();
    journal.frames.clear();
    uint64_t start = rig.frame();
    // At 60 frames a second 0.15 seconds is nine frames of movement. They must be consecutive, and
    // each must lower the offset on its way from -100 to -280.
    view->setContentOffset(Point(0, -280), true);
    rig.stepFrames(20);
    ASSERT_EQ(journal.offsets.size(), 9u);  // 0.15 s: frames 2 to 10, the first sees no progress
    for (std::size_t i = 0; i < journal.frames.size(); ++i) {
        EXPECT_EQ(journal.frames[i], start + 2 + i);
        if (i) {
            EXPECT_LT(journal.offsets[i].y, journal.offsets[i - 1].y);
        }
    }
    EXPECT_EQ(journal.offsets.back(), Point(0, -280));
    EXPECT_FALSE(view->isAnimating());

    journal.offsets.clear();
    view->setContentOffsetInDuration(Point(0, -400), 0.5f);
    // Half a second gives 30 reports. The ten extra frames show that reports stop once the offset
    // is reached.
    rig.stepFrames(40);
    EXPECT_EQ(journal.offsets.size(), 30u);
    EXPECT_EQ(view->getContentOffset(), Point(0, -400));
}

TEST_F(ScrollFixture, ClipsItsContainerToTheViewWithTheViewScissor) {
    ScrollView* view = makeView(600);
    Sprite* near = Sprite::create();
    near->setTextureRect(Rect(0, 0, 20, 20));
    // Positions are in the container, where an offset of -400 shows y from 400 to 600.
    near->setPosition(Point(100, 500));  // in the top of the content: on view
    Sprite* far = Sprite::create();
    far->setTextureRect(Rect(0, 0, 20, 20));
    far->setPosition(Point(100, 50));  // in the bottom: off view
    view->getContainer()->addChild(near);
    view->getContainer()->addChild(far);
    test::Clip clip = rig.clipOf(near);
    ASSERT_TRUE(clip.found);
    EXPECT_TRUE(clip.viewScissor.enabled);
    EXPECT_EQ(clip.viewScissor.pixels, Rect(100, 100, 200, 200));
    EXPECT_TRUE(rig.isDrawn(near));
    EXPECT_FALSE(rig.isDrawn(far));
    EXPECT_TRUE(view->isNodeVisible(near));
    EXPECT_FALSE(view->isNodeVisible(far));

    view->setClippingToBounds(false);
    // The far sprite is at y = 100 - 400 + 50 = -250 in the scene, outside the view, and counts as
    // drawn once no scissor cuts it away.
    EXPECT_TRUE(rig.isDrawn(far));
    EXPECT_FALSE(rig.clipOf(far).viewScissor.enabled);
}

TEST_F(ScrollFixture,
       ClaimsTouchesInsideItsViewWithoutSwallowingUnlessASubclassRegistersOtherwise) {
    ScrollView* view = makeView(600);
    Watcher* below = Watcher::create(10);
    scene->addChild(below);
    rig.dragScrollView(view, Point(0, 50));
    EXPECT_EQ(view->getContentOffset(), Point(0, -350));
    EXPECT_EQ(below->began, 1);  // the view let the touch go on

    // The parent here is the scene. The view itself is still marked visible, so it has to look up
    // the tree before it claims a touch.
    view->getParent()->setVisible(false);  // hidden up the tree: nothing claimed
    rig.dragScrollView(view, Point(0, 50));
    EXPECT_EQ(view->getContentOffset(), Point(0, -350));
    view->getParent()->setVisible(true);

    // Two fingers: counted, but the content does not follow.
    rig.touchDown(0, Point(150, 150));
    rig.touchDown(1, Point(250, 250));
    // Both fingers are inside the view. The second one ends the dragging state, so moving the
    // first by 50 leaves the offset at -350.
    EXPECT_EQ(view->getTouchCount(), 2u);
    EXPECT_FALSE(view->isDragging());
    rig.touchMove(0, Point(150, 200));
    EXPECT_EQ(view->getContentOffset(), Point(0, -350));
    rig.touchUp(0, Point(150, 200));
    rig.touchUp(1, Point(250, 250));
    EXPECT_EQ(view->getTouchCount(), 0u);

    SwallowingScrollView* own = SwallowingScrollView::create(Size(100, 100));
    own->setPosition(Point(400, 400));
    scene->addChild(own);
    // The touches in between were also seen by the watcher, so the count is taken afresh. The tap
    // lands inside the 100 x 100 view at (400, 400) and outside the first view.
    int before = below->began;
    rig.tap(Point(450, 450));
    EXPECT_EQ(below->began, before);
}

// Table views.

namespace {

struct ItemCell : TableViewCell {
    static ItemCell* create() {
        auto* c = new ItemCell();
        return finishCreate(c, c->init());
    }
    void reset() override {
        TableViewCell::reset();
        // Ids start at 100, so a reused cell that was not filled again cannot match an item by
        // chance.
        item = -1;
    }
    int item = -1;
};

// Cells of 100 x 50 showing ids; records the cells it is asked for and what is touched.
struct Items : TableViewDataSource, TableViewDelegate {
    Size cellSizeForTable(TableView*) override { return Size(100, 50); }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
        ++asked;
        // A free cell is taken first and a new one made when there is none. The cast holds because
        // this source creates no other kind of cell.
        auto* cell = static_cast<ItemCell*>(table->dequeueCell());
        if (!cell) cell = ItemCell::create();
        // at() throws on an index outside the list, so a request for a cell that does not exist
        // cannot pass unnoticed.
        cell->item = ids.at(idx);
        return cell;
    }
    unsigned numberOfCellsInTableView(TableView*) override {
        return static_cast<unsigned>(ids.size());
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override {}
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }

    // Ids are never handed out twice, so after a reload a cell still showing old content differs
    // from the new item at its index.
    void fill(int n) {
        ids.clear();
        for (int i = 0; i < n; ++i) ids.push_back(nextId++);
    }
    std::vector<int> ids;
    int nextId = 100;
    int asked = 0;
    int scrolls = 0;
    std::vector<unsigned> touched;
};

// Gathers the indices from the cells themselves, to be compared with the set of shown indices that
// the table keeps.
std::set<unsigned> shown(const TableView* table) {
    std::set<unsigned> s;
    for (Object* o : *table->getUsedCells()) s.insert(static_cast<TableViewCell*>(o)->getIdx());
    return s;
}

// Everything the table's bookkeeping promises, against an independent look at the view.
void expectConsistent(const TableView* table, const Items& items, const char* step) {
    SCOPED_TRACE(step);
    const unsigned n = static_cast<unsigned>(items.ids.size());
    // A failed assertion leaves this function but not the calling test, so a loop around it has to
    // check for failures itself.
    ASSERT_EQ(table->getCellCount(), n);
    std::vector<Object*> used = table->getUsedCells()->snapshot();
    std::set<Object*> seen;
    for (std::size_t i = 0; i < used.size(); ++i) {
        auto* cell = static_cast<ItemCell*>(used[i]);
        EXPECT_TRUE(seen.insert(cell).second) << "a cell used twice";
        if (i) {
            // The used cells must be in strictly rising order of index, which also rules out two
            // cells for one index.
            EXPECT_LT(static_cast<TableViewCell*>(used[i - 1])->getIdx(), cell->getIdx());
        }
        // Has to pass before the index is used to read the list of ids below.
        ASSERT_LT(cell->getIdx(), n);
        EXPECT_EQ(cell->item, items.ids[cell->getIdx()])
            << "cell " << cell->getIdx() << " shows another item";
        EXPECT_EQ(cell->getParent(), table->getContainer());
        // Going top down, index 0 has its origin one row below the top of the content: with 20
        // rows of 50 that is 1000 - 50 = 950. Going bottom up it is at 0.
        float height = table->getContainer()->getContentSize().height;
        Point origin = table->getVerticalFillOrder() == TableViewFillOrder::TopDown
                           ? Point(0, height - 50.0f * static_cast<float>(cell->getIdx() + 1))
                           : Point(0, 50.0f * static_cast<float>(cell->getIdx()));
        EXPECT_EQ(cell->getPosition(), origin);
        EXPECT_EQ(table->cellAtIndex(cell->getIdx()), cell);
    }
    EXPECT_EQ(shown(table), table->getShownIndices());
    for (Object* o : *table->getFreeCells()) {
        // The set already holds the used cells, so one insertion finds a cell in both lists as
        // well as one that is free twice.
        EXPECT_TRUE(seen.insert(o).second) << "a cell both used and free, or free twice";
        EXPECT_EQ(static_cast<Node*>(o)->getParent(), nullptr);
    }
    unsigned cellsInContainer = 0;
    // Counts the children that are cells, so a cell left in the container after leaving the used
    // list shows up as a surplus.
    for (Object* o : *table->getContainer()->getChildren())
        cellsInContainer += dynamic_cast<TableViewCell*>(o) != nullptr;
    EXPECT_EQ(cellsInContainer, used.size());
    // Every cell that overlaps the view is shown.
    float bottom = -table->getContentOffset().y, top = bottom + table->getViewSize().height;
    float height = table->getContainer()->getContentSize().height;
    for (unsigned i = 0; i < n; ++i) {
        float y0 = table->getVerticalFillOrder() == TableViewFillOrder::TopDown
                       ? height - 50.0f * (i + 1)
                       : 50.0f * i;
        // The test goes one way: a row that really overlaps must be shown, while a row that merely
        // touches an edge may be shown or not. The 0.01 keeps float rounding from turning a touch
        // into an overlap.
        if (y0 + 50 > bottom + 0.01f && y0 < top - 0.01f) {
            EXPECT_TRUE(table->getShownIndices().count(i)) << i;
        }
    }
}

// Adds a table over 100 x 50 items to the scroll fixture. The items live in the fixture because
// they serve as both data source and delegate and the table asks them for cells long after it is
// made.
struct TableFixture : ScrollFixture {
    TableView* makeTable(int cells, TableViewFillOrder order = TableViewFillOrder::TopDown) {
        items.fill(cells);
        TableView* table = TableView::create(&items, Size(100, 200));
        // Set before the reload, so the first layout already uses the requested order.
        table->setVerticalFillOrder(order);
        table->setDelegate(&items);
        table->setPosition(Point(0, 100));
        table->reloadData();
        scene->addChild(table);
        return table;
    }
    Items items;
};

}  // namespace

TEST_F(TableFixture, ShowsTheCellsCoveringTheViewInEitherFillOrder) {
    TableView* table = makeTable(20);
    EXPECT_EQ(table->getContentSize(), Size(100, 1000));
    EXPECT_EQ(table->getContentOffset(), Point(0, -800));  // the top
    // The view covers 800 to 1000, which rows 0 to 3 fill. Row 4 spans 750 to 800 and is shown
    // because the edge it touches counts as its own.
    EXPECT_EQ(table->getShownIndices(), (std::set<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(TableView::create(&items, Size(10, 10))->getDirection(),
              ScrollViewDirection::Vertical);
    expectConsistent(table, items, "top down");

    rig.dragScrollView(table, Point(0, 90));
    // At -710 the view covers 710 to 910, which is 90 to 290 measured from the top: row 1 starts
    // at 50 and row 5 ends at 300.
    EXPECT_EQ(table->getShownIndices(), (std::set<unsigned>{1, 2, 3, 4, 5}));
    expectConsistent(table, items, "scrolled");
    table->reloadData();  // keeps the offset
    EXPECT_EQ(table->getContentOffset(), Point(0, -710));
    expectConsistent(table, items, "reloaded");

    // The order takes effect without a reload and the offset stays: 710 / 50 gives row 14 and 910
    // / 50 gives row 18.
    table->setVerticalFillOrder(TableViewFillOrder::BottomUp);
    EXPECT_EQ(table->getShownIndices(), (std::set<unsigned>{14, 15, 16, 17, 18}));
    expectConsistent(table, items, "bottom up");

    // A change of direction resets the offset to the start.
    table->setDirection(ScrollViewDirection::Horizontal);
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Point(0, 0));
    EXPECT_EQ(table->getContentSize(), Size(2000, 50));
    // The view is as wide as one cell, and cell 1 begins exactly at its right edge.
    EXPECT_EQ(table->getShownIndices(), (std::set<unsigned>{0, 1}));
    table->setDirection(ScrollViewDirection::Vertical);
    table->reloadData();
    // The reset goes to the smallest offset, 200 - 1000, even though the rows are filled from the
    // bottom up.
    EXPECT_EQ(table->getContentOffset(), Point(0, -800));
}

TEST_F(TableFixture, TapReportsTheCellOnceAndADragNever) {
    TableView* table = makeTable(3);  // shorter than the view: it keeps to the top
    // The content is 150 high in a 200 high view, so the smallest offset is positive: 200 - 150 =
    // 50.
    EXPECT_EQ(table->getContentOffset(), Point(0, 50));
    ASSERT_TRUE(rig.tapCell(table, 1));
    EXPECT_EQ(items.touched, std::vector<unsigned>{1});
    rig.tap(Point(50, 120));  // below the last cell
    rig.drag(Point(50, 280), Point(50, 200), 5);
    // The drag pulled the content out of place, and these frames let it return before the next
    // touch needs to find a cell.
    rig.stepFrames(12);
    rig.dragScrollView(table, Point(0, 3));  // within the slop: still a tap
    EXPECT_EQ(items.touched, (std::vector<unsigned>{1, 1}));
    EXPECT_FALSE(rig.tapCell(table, 7));

    // A touch that shared the view with another finger reports no cell, whichever lifts last.
    rig.touchDown(0, Point(50, 270));
    rig.touchDown(1, Point(50, 230));
    rig.touchUp(1, Point(50, 230));
    rig.touchUp(0, Point(50, 270));
    rig.touchDown(0, Point(50, 270));
    rig.touchDown(1, Point(50, 230));
    rig.touchUp(0, Point(50, 270));
    rig.touchUp(1, Point(50, 230));
    EXPECT_EQ(items.touched.size(), 2u);
}

TEST_F(TableFixture, BookkeepingHoldsAcrossRandomReloadsScrollsInsertsAndRemoves) {
    TableView* table = makeTable(30);
    // A fixed seed gives the same sequence on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(20260105);
    // Gives 0 for an empty range, where the remainder would be a division by zero.
    auto pick = [&](unsigned n) { return n ? static_cast<unsigned>(random() % n) : 0u; };
    for (int step = 0; step < 400; ++step) {
        unsigned n = static_cast<unsigned>(items.ids.size());
        std::string what;
        switch (pick(7)) {
        case 0:
            // The new size runs from 0 to 39, so empty tables and ones shorter than the view are
            // covered too.
            items.fill(static_cast<int>(pick(40)));
            table->reloadData();
            what = "reload";
            break;
        case 1: {
            float min = table->minContainerOffset().y;
            // Picks a point between the smallest offset and 0, then shifts it by -30, 0 or 30 to
            // reach a little past either end.
            float y = min + static_cast<float>(pick(1000)) / 1000.0f * (-min) +
                      static_cast<float>(pick(3)) * 30 - 30;
            table->setContentOffset(Point(0, std::min(y, 100.0f)));
            what = "scroll";
            break;
        }
        case 2: {
            // Runs up to n itself, which appends. The list is changed before the table is told,
            // because the table may ask for the new cell at once.
            unsigned at = pick(n + 1);
            items.ids.insert(items.ids.begin() + at, items.nextId++);
            table->insertCellAtIndex(at);
            what = "insert " + std::to_string(at);
            break;
        }
        case 3:
        case 4: {
            // Leaves the switch with nothing done when there is no cell to remove; the check below
            // still runs.
            if (!n) break;
            unsigned at = pick(n);
            items.ids.erase(items.ids.begin() + at);
            table->removeCellAtIndex(at);
            what = "remove " + std::to_string(at);
            break;
        }
        case 5:
            if (n) {
                unsigned at = pick(n);
                items.ids[at] = items.nextId++;
                table->updateCellAtIndex(at);
            }
            what = "update";
            break;
        default:
            rig.flickScrollView(table, Point(0, static_cast<float>(pick(200)) - 100), 2);
            // From 0 to 19 frames pass, so the next operation may meet a table that is still
            // coasting.
            rig.stepFrames(static_cast<int>(pick(20)));
            what = "flick";
            break;
        }
        expectConsistent(table, items, (std::to_string(step) + " " + what).c_str());
        if (::testing::Test::HasFailure()) break;
    }
    // Out-of-range indices change nothing.
    unsigned count = table->getCellCount();
    table->removeCellAtIndex(count + 3);
    table->removeCellAtIndex(TableViewCell::kInvalidIndex);
    // An insertion at the count itself would append, so the first index out of range is one above
    // it.
    table->insertCellAtIndex(count + 1);
    expectConsistent(table, items, "out of range");
}

TEST_F(TableFixture, RemovingAShownCellRenumbersTheRestAndFillsTheEnd) {
    TableView* table = makeTable(10);
    rig.dragScrollView(table, Point(0, 100));  // shows 2..6
    ASSERT_EQ(table->getShownIndices(), (std::set<unsigned>{2, 3, 4, 5, 6}));
    // Kept to recognise the cell later: its object is compared by its new index after the table
    // has used it again.
    TableViewCell* third = table->cellAtIndex(3);
    int askedBefore = items.asked;
    items.ids.erase(items.ids.begin() + 3);
    table->removeCellAtIndex(3);
    expectConsistent(table, items, "removed 3");
    // The content lost a row at its top, so index 1 came into view: it was the only one asked
    // for, and it reused the removed cell.
    EXPECT_EQ(table->getShownIndices(), (std::set<unsigned>{1, 2, 3, 4, 5}));
    EXPECT_EQ(items.asked - askedBefore, 1);
    EXPECT_EQ(third->getIdx(), 1u);
    EXPECT_EQ(table->getFreeCells()->count(), 0u);
}

TEST_F(TableFixture, TornDownTableLeavesNoObjectBehind) {
    if (!test::Rig::countsLiveObjects()) GTEST_SKIP() << "no live-object count in this build";
    // Objects waiting in the pool would otherwise be counted now and be gone at the end, which
    // would upset the comparison.
    AutoreleasePool::current()->drain();
    long before = rig.liveObjects();
    TableView* table = makeTable(40);
    // Flicks, a reload and a removal put cells through use, release and reuse before the table is
    // torn down.
    for (int i = 0; i < 5; ++i) rig.flickScrollView(table, Point(0, 80), 2);
    rig.stepFrames(120);
    items.fill(25);
    table->reloadData();
    table->removeCellAtIndex(3);
    EXPECT_GT(table->getUsedCells()->count(), 0u);
    table->removeFromParent();
    // The frame lets releases still pending take effect before the count.
    rig.stepFrames(1);
    EXPECT_EQ(rig.liveObjects(), before);
}

namespace {

// Several cells to a row through the protected hooks alone.
struct GridTable : TableView {
    static GridTable* create(TableViewDataSource* source, const Size& size, unsigned columns) {
        auto* grid = new GridTable();
        // Set before initialisation, since the hooks below divide by it.
        grid->m_columns = columns;
        if (!grid->initWithViewSize(size)) return finishCreate(grid, false);
        grid->setDataSource(source);
        grid->setVerticalFillOrder(TableViewFillOrder::TopDown);
        return finishCreate(grid, true);
    }
    void updateContentSize() override {
        Size cell = cellSize();
        // Rounds up so that a part-filled row counts: 11 cells in 5 columns give 15 / 5 = 3 rows.
        unsigned rows = (getCellCount() + m_columns - 1) / m_columns;
        setContentSize(Size(cell.width * static_cast<float>(m_columns),
                            cell.height * static_cast<float>(rows)));
        // The offset is reset when the direction differs from the one last laid out, and kept on
        // other updates. It must follow setContentSize, because the smallest offset is derived
        // from the content size.
        if (m_oldDirection != getDirection()) {
            m_oldDirection = getDirection();
            setContentOffset(Point(0, minContainerOffset().y));
        }
    }
    Point offsetFromIndex(unsigned idx) const override {
        Size cell = cellSize();
        float height = getContainer()->getContentSize().height;
        // Index 7 in 5 columns is column 2, row 1: with cells of 118 and a height of 354, x is 236
        // and y is 354 - 236 = 118.
        return Point(static_cast<float>(idx % m_columns) * cell.width,
                     height - static_cast<float>(idx / m_columns + 1) * cell.height);
    }
    unsigned indexFromOffset(const Point& offset) const override {
        // Without this the count minus 1 at the end would wrap round to the largest unsigned
        // value.
        if (getCellCount() == 0) return 0;
        Size cell = cellSize();
        float height = getContainer()->getContentSize().height;
        float last = static_cast<float>(m_columns - 1);
        // An x of 590 on the right edge divides to 5, one column too many, which would name the
        // first cell of the next row; the limit keeps it at 4.
        float column = std::clamp(std::floor(offset.x / cell.width), 0.0f, last);
        // A point above the content gives a negative row, which must be raised to 0 before the
        // conversion to unsigned.
        float row = std::max(0.0f, std::floor((height - offset.y) / cell.height));
        unsigned idx = static_cast<unsigned>(row) * m_columns + static_cast<unsigned>(column);
        // The last row may be part-filled: row 2, column 4 would be index 14, which becomes 10
        // when there are 11 cells.
        return std::min(idx, getCellCount() - 1);
    }
    unsigned m_columns = 1;
};

// Five of these are 590 wide and two rows are 236 high, which is exactly the view in the test
// below.
struct SquareItems : Items {
    Size cellSizeForTable(TableView*) override { return Size(118, 118); }
};

}  // namespace

TEST_F(ScrollFixture, SubclassLaysSeveralCellsInARowThroughTheHooks) {
    SquareItems items;
    items.fill(11);
    GridTable* grid = GridTable::create(&items, Size(590, 236), 5);
    grid->setDelegate(&items);
    grid->setPosition(Point(0, 100));
    grid->reloadData();
    scene->addChild(grid);
    EXPECT_EQ(grid->getContentSize(), Size(590, 354));  // three rows
    // The view covers 118 to 354, filled by rows 0 and 1. A point on a row boundary belongs to the
    // lower row, so the lower edge at 118 brings in row 2 as well.
    EXPECT_EQ(grid->getShownIndices(), (std::set<unsigned>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(grid->cellAtIndex(7)->getPosition(), Point(236, 118));  // column 2, row 1
    ASSERT_TRUE(rig.tapCell(grid, 7));
    EXPECT_EQ(items.touched, std::vector<unsigned>{7});

    grid->setContentOffset(Point(0, 0));  // the last row only, and the one above it
    EXPECT_EQ(grid->getShownIndices(), (std::set<unsigned>{5, 6, 7, 8, 9, 10}));
    items.ids.erase(items.ids.begin());
    // Ten cells fit in two rows, so the content loses a whole row and what was index 7 moves to
    // index 6: column 1, row 1, at the bottom.
    grid->removeCellAtIndex(0);
    EXPECT_EQ(grid->getContentSize(), Size(590, 236));
    EXPECT_EQ(shown(grid), grid->getShownIndices());
    EXPECT_EQ(grid->cellAtIndex(6)->getPosition(), Point(118, 0));
}
