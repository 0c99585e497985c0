// The pet grid over a 1,000-card bag: one headless frame while a fling scrolls it (cells reused
// and redrawn for their new cards), and its first layout; each beside a plain grid of the same
// table with one picture and one level text a cell, as the reference, run in turn in the same
// loop. The run ends with each as a share of the 16.7 ms frame budget and the ratios.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTableView.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyAllPetList.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Rig.h"

namespace {

// Fills a player's bag with made-up cards, puts a pet grid and a plain grid on one headless
// screen, and times both with a steady clock inside the same benchmark loop. Bench prepares the
// engine, the data and the screen, and must exist before a grid is created, since both grids take
// their cards from the shared player data. Each benchmark leaves its averages, in seconds, in four
// file-level variables that main turns into the closing lines. The library's own time for an
// iteration covers both grids together, so the split is in those closing lines.
const double kFrameBudget = 1.0 / 60.0;
const int kCards = 1000;
// A fast fling's step a frame.
const float kFlingStep = 60;

double g_gridFrame = 0, g_plainFrame = 0, g_gridLayout = 0, g_plainLayout = 0;

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A thousand pets of a few kinds, some in teams, some wearing equipment, some good cards.
void installBag() {
    Json::Value answer;
    Json::Value& role = answer["user_role_info"];
    role["role_id"] = "1";
    role["role_freshman_step"] = kZyTutorialStepOver;
    role["role_bag_max"] = kCards;
    for (int i = 0; i < kCards; ++i) {
        Json::Value card;
        card["pet_id"] = std::to_string(i + 1);
        // Every tenth card is kind 10030; the others cycle through the seven kinds 157 to 163.
        card["pet_conf_id"] = i % 10 == 9 ? 10030 : 157 + i % 7;
        card["pet_level"] = 1 + i % 30;
        card["pet_max_lev"] = 30;
        card["pet_profer"] = 1 + i % 5;
        card["pet_create_time"] = i;
        card["max_equip_count"] = 1;
        // The card worn is the next one in the bag: the card with i = 8 has pet_id "9" and wears
        // "10", which is the 10030 card made in the following step.
        if (i % 10 == 8) card["equip_info"][0]["index"] = 0;
        if (i % 10 == 8) card["equip_info"][0]["equip_id"] = std::to_string(i + 2);
        role["bag_info"].append(card);
    }
    for (int t = 0; t < 6; ++t)
        for (int s = 0; s < 5; ++s) {
            Json::Value slot;
            // Six teams of five take the pet ids 1 to 30 in order, so no pet is in two teams: team
            // 5, slot 4 gives 1 + 25 + 4 = 30.
            slot["pet_id"] = std::to_string(1 + t * 5 + s);
            slot["index"] = s;
            role["pet_team_info"]["teams"][t].append(slot);
        }
    ZyPlayerData* player = ZyPlayerData::create();
    player->loadData(answer);
    ZyDataManager::sharedInstance()->setPlayerData(player);
    // PlainGrid repeats this order by hand in its comparison, so a change of sort type here needs
    // the same change there for the two to stay comparable.
    ZyDataManager::sharedInstance()->setPlayerAllPetsDataSortType(kDataSortLevel, false, false);
}

// The reference: the bag sorted with std::sort by the same keys as the grid's order, the same
// table and cell count, a cell of one head picture and one level text.
class PlainGrid : public ZyLayer, public ZyRowLineTableViewDataSource {
public:
    static PlainGrid* create(float height) {
        auto* grid = new PlainGrid();
        bool ok = grid->init();
        if (ok) {
            engine::Array* bag = ZyDataManager::sharedInstance()->getPlayerData()->getPetsBag();
            grid->cards.assign(bag->begin(), bag->end());
            // Higher levels come first, then lower kinds, then lower pet ids. The ids are compared
            // as numbers because as text "10" would sort before "9".
            std::sort(grid->cards.begin(), grid->cards.end(),
                      [](engine::Object* a, engine::Object* b) {
                          auto* x = static_cast<ZyCardData*>(a);
                          auto* y = static_cast<ZyCardData*>(b);
                          if (x->getPetLevel() != y->getPetLevel())
                              return x->getPetLevel() > y->getPetLevel();
                          if (x->getPetConfId() != y->getPetConfId())
                              return x->getPetConfId() < y->getPetConfId();
                          return std::atoll(x->getPetId()->getCString()) <
                                 std::atoll(y->getPetId()->getCString());
                      });
            // The cards are filled in first, because the table gets this grid as its data source
            // and its cells read them.
            grid->table = ZyRowLineTableView::create(grid, engine::Size(600, height + 40));
            grid->table->setPosition(engine::Point(-5, -32));
            grid->addChild(grid->table);
        }
        return engine::finishCreate(grid, ok);
    }
    // Five columns of 118 take 590 of the table's 600 width, and 1,000 cards make 200 rows.
    engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(118, 118); }
    unsigned numberOfCellsInTableView(engine::TableView*) override { return kCards; }
    unsigned numberOfColumnsInRow() override { return 5; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* view, unsigned idx) override {
        // A cell is built when there is none to reuse. The picture is the same for all cards, so a
        // reused cell needs just its level text set again, found by tag 2.
        engine::TableViewCell* cell = view->dequeueCell();
        if (!cell) {
            cell = engine::TableViewCell::create();
            ZySprite* head = ZySprite::create("petHeadUnkown.png");
            head->setPosition(engine::Point(59, 59));
            cell->addChild(head, 0, 1);
            ZyLabel* level = ZyLabel::create("", "Magneto.ttf", 22);
            level->setPosition(engine::Point(59, 3));
            cell->addChild(level, 1, 2);
        }
        // An index past the cards gives a null card and the text "Lv.0" instead of a read outside
        // the vector.
        auto* card = idx < cards.size() ? static_cast<ZyCardData*>(cards[idx]) : nullptr;
        static_cast<ZyLabel*>(cell->getChildByTag(2))
            ->setString(ZySafeFormat("Lv.%d", card ? card->getPetLevel() : 0));
        return cell;
    }
    ZyRowLineTableView* table = nullptr;
    // Plain pointers that are not retained here: the player's bag must keep the cards for as long
    // as this grid is in use.
    std::vector<engine::Object*> cards;
};

struct Bench {
    // A member, so the engine rig is up before the constructor's body uses the singletons, and it
    // outlasts that body until the Bench goes.
    engine::test::Rig rig;
    ZyLayer* screen = nullptr;
    Bench() {
        ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
        // The search path comes before the sprite sheet, which is looked up by its bare file name.
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_DATA_DIR);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        installBag();
        screen = ZyLayer::create();
        SceneManager::sharedInstance()->replaceLayer(screen);
        // These frames run before a benchmark's loop starts, so settling the new screen is not
        // timed.
        rig.stepFrames(2);
    }
};

// One frame of a fling: the content a step further down (back to the top at the end), then the
// frame.
double flingFrame(engine::test::Rig& rig, engine::ScrollView* table) {
    const auto start = std::chrono::steady_clock::now();
    engine::Point offset = table->getContentOffset();
    offset.y += kFlingStep;
    // A row is 118 high and a step is 60, so a new row comes in about every second frame. Jumping
    // back at the end lets the fling go on for as many iterations as the library asks.
    if (offset.y > table->maxContainerOffset().y) offset.y = table->minContainerOffset().y;
    table->setContentOffset(offset);
    // Steps the whole scene. Both grids are on the screen in the fling benchmark, so the time for
    // one includes the other at rest.
    rig.stepFrames(1);
    return since(start);
}

void BM_PetGridFlingFrame(benchmark::State& state) {
    Bench b;
    ZyAllPetList* grid = ZyAllPetList::create(kPetListPets, 440);
    grid->setPosition(engine::Point(35, 240));
    b.screen->addChild(grid);
    PlainGrid* plain = PlainGrid::create(440);
    plain->setPosition(engine::Point(35, 240));
    b.screen->addChild(plain);
    // The first layout of both grids happens here, outside the loop, which leaves scrolling and
    // reuse to be measured.
    b.rig.stepFrames(1);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += flingFrame(b.rig, grid->getTableView());
        theirs += flingFrame(b.rig, plain->table);
    }
    const double n = static_cast<double>(state.iterations());
    g_gridFrame = ours / n;
    g_plainFrame = theirs / n;
    // Guards the reuse of cells: if scrolling made new ones, the count would climb towards the
    // 1,000 cards instead of staying within seven rows.
    if (grid->getAllCells()->count() > 7 * ZyAllPetList::kColumns)
        state.SkipWithError("the fling made more cells than the visible rows and two");
}
BENCHMARK(BM_PetGridFlingFrame);

void BM_PetGridFirstLayout(benchmark::State& state) {
    Bench b;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        // Counts creation, adding to the screen and the first frame together, so work that a grid
        // puts off until it is drawn is still included.
        auto start = std::chrono::steady_clock::now();
        ZyAllPetList* grid = ZyAllPetList::create(kPetListPets, 440);
        b.screen->addChild(grid);
        b.rig.stepFrames(1);
        ours += since(start);
        start = std::chrono::steady_clock::now();
        PlainGrid* plain = PlainGrid::create(440);
        b.screen->addChild(plain);
        b.rig.stepFrames(1);
        theirs += since(start);
        // Removal is left out of the library's time. The sums in ours and theirs have already been
        // taken by then. The extra frame runs with both grids removed, before the next round adds
        // new ones.
        state.PauseTiming();
        grid->removeFromParent();
        plain->removeFromParent();
        b.rig.stepFrames(1);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    // The library may call a benchmark several times while it settles the iteration count; each
    // call overwrites these averages, so the last one is reported.
    g_gridLayout = ours / n;
    g_plainLayout = theirs / n;
}
BENCHMARK(BM_PetGridFirstLayout);

// Takes seconds: 0.001 prints as 1000.0 us and 6.000% of the budget. A reference of zero prints a
// ratio of 0 instead of dividing by it.
void report(const char* what, double ours, double reference) {
    std::printf("%s: %.1f us, %.3f%% of the 16.7 ms budget (plain grid %.1f us, ratio %.2f)\n",
                what, ours * 1e6, 100.0 * ours / kFrameBudget, reference * 1e6,
                reference > 0 ? ours / reference : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A figure still at zero belongs to a benchmark that was filtered out, and its line is left
    // off.
    if (g_gridFrame > 0) report("pet grid frame during a fling", g_gridFrame, g_plainFrame);
    if (g_gridLayout > 0) report("pet grid first layout", g_gridLayout, g_plainLayout);
    return 0;
}
