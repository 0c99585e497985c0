// The handbook over a 2,000-entry catalogue: its opening (the screen made and its first frame,
// with the catalogue's cards built anew after a table load, and again once they are built) and
// one headless frame while a fling scrolls it; each beside a plain grid of the same table over
// the same entries with one picture and one number a cell, as the reference, run in turns in the
// same loop. The run ends with each as a share of the 16.7 ms frame budget and the ratios.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Global/Data/ZyCardData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyLayer.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTableView.h"
#include "Global/Utils/SafeFormat.h"
#include "Paired.h"
#include "Pets/ZyPetHandBook.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/test/Rig.h"

namespace {

const double kFrameBudget = 1.0 / 60.0;
const int kPets = 1800;
const int kEquipment = 200;
const float kFlingStep = 60;

// Pets 1..1800 and equipment 10001..10200, with stat curves and the fields a card reads.
Json::Value catalogue() {
    Json::Value answer;
    answer["version"] = 1;
    Json::Value& entries = answer["pet_conf"];
    auto entry = [](int confId) {
        Json::Value e;
        e["pet_conf_id"] = confId;
        e["pet_name"] = "Pet " + std::to_string(confId);
        e["pet_looks"] = confId % 300;
        e["pet_max_lev"] = 10 + confId % 90;
        e["pet_profer"] = 1 + confId % 5;
        e["pet_type"] = 1 + confId % 9;
        e["pet_hp"] = 100 + confId % 50;
        e["pet_hp_max"] = 2000 + confId % 500;
        e["pet_attack"] = 50;
        e["pet_attack_max"] = 900;
        e["pet_return"] = 10;
        e["pet_return_max"] = 300;
        e["pet_growth_type"] = 1 + confId % 3;
        e["pet_decline"] = 1 + confId % 20;
        e["is_own"] = "0";
        return e;
    };
    for (int id = 1; id <= kPets; ++id) entries.append(entry(id));
    for (int id = 10001; id <= 10000 + kEquipment; ++id) entries.append(entry(id));
    return answer;
}

// The reference: the same table over the same catalogue, a cell of one head picture and one
// number text.
class PlainGrid : public ZyLayer, public ZyRowLineTableViewDataSource {
public:
    static PlainGrid* create(float height) {
        auto* grid = new PlainGrid();
        bool ok = grid->init();
        if (ok) {
            grid->cards = ZyPetHandBookHelper::sharedInstance()->getALLPetDataSource();
            grid->table = ZyRowLineTableView::create(grid, engine::Size(600, height + 40));
            grid->table->setPosition(engine::Point(-5, -32));
            grid->addChild(grid->table);
        }
        return engine::finishCreate(grid, ok);
    }
    engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(118, 118); }
    unsigned numberOfCellsInTableView(engine::TableView*) override { return cards->count(); }
    unsigned numberOfColumnsInRow() override { return 5; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* view, unsigned idx) override {
        engine::TableViewCell* cell = view->dequeueCell();
        if (!cell) {
            cell = engine::TableViewCell::create();
            ZySprite* head = ZySprite::create("petHeadUnkown.png");
            head->setPosition(engine::Point(59, 59));
            cell->addChild(head, 0, 1);
            ZyLabel* number = ZyLabel::create("", "Magneto.ttf", 22);
            number->setPosition(engine::Point(59, 3));
            cell->addChild(number, 1, 2);
        }
        auto* card = idx < cards->count() ? cards->objectAtIndexAs<ZyCardData>(idx) : nullptr;
        static_cast<ZyLabel*>(cell->getChildByTag(2))
            ->setString(ZySafeFormat("No.%d", card ? card->getPetConfId() : 0));
        return cell;
    }
    ZyRowLineTableView* table = nullptr;
    engine::RefPtr<engine::Array> cards;
};

struct Bench {
    engine::test::Rig rig;
    Json::Value table = catalogue();
    ZyLayer* screen = nullptr;
    Bench() {
        ZyLayout::sharedInstance()->setDesignSize(engine::Size(640, 960));
        engine::FileUtils::getInstance()->addSearchPath(RUNEDASH_DATA_DIR);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("zysecondborderUI.plist");
        ZyTutorialManager::sharedInstance()->setCurrentStep(kZyTutorialStepOver);
        ZyPetHandBookHelper::sharedInstance()->savePetHandBook(table);
        screen = ZyLayer::create();
        SceneManager::sharedInstance()->replaceLayer(screen);
        rig.stepFrames(2);
    }
    // A new table load: the catalogue's cards are built again on their next use.
    void reload() { ZyPetHandBookHelper::sharedInstance()->savePetHandBook(table); }
};

void clear(Bench& b) {
    b.screen->removeAllChildren();
    b.rig.stepFrames(1);
}

void BM_HandBookFirstOpening(benchmark::State& state) {
    Bench b;
    bench::runPaired(state, "handbook opening after a table load",
                     bench::side(
                         [&b](long) {
                             clear(b);
                             b.reload();
                         },
                         [&b](long) {
                             b.screen->addChild(ZyPetHandBook::create());
                             b.rig.stepFrames(1);
                         }),
                     bench::side(
                         [&b](long) {
                             clear(b);
                             b.reload();
                         },
                         [&b](long) {
                             b.screen->addChild(PlainGrid::create(520));
                             b.rig.stepFrames(1);
                         }));
}
BENCHMARK(BM_HandBookFirstOpening);

void BM_HandBookOpening(benchmark::State& state) {
    Bench b;
    ZyPetHandBookHelper::sharedInstance()->getALLPetDataSource();
    bench::runPaired(state, "handbook opening",
                     bench::side([&b](long) { clear(b); },
                                 [&b](long) {
                                     b.screen->addChild(ZyPetHandBook::create());
                                     b.rig.stepFrames(1);
                                 }),
                     bench::side([&b](long) { clear(b); },
                                 [&b](long) {
                                     b.screen->addChild(PlainGrid::create(520));
                                     b.rig.stepFrames(1);
                                 }));
}
BENCHMARK(BM_HandBookOpening);

// One frame of a fling: the content a step further down (back to the top at the end).
void flingFrame(engine::test::Rig& rig, engine::ScrollView* table) {
    engine::Point offset = table->getContentOffset();
    offset.y += kFlingStep;
    if (offset.y > table->maxContainerOffset().y) offset.y = table->minContainerOffset().y;
    table->setContentOffset(offset);
    rig.stepFrames(1);
}

void BM_HandBookFlingFrame(benchmark::State& state) {
    Bench b;
    ZyPetHandBook* book = ZyPetHandBook::create();
    b.screen->addChild(book);
    PlainGrid* plain = PlainGrid::create(520);
    b.screen->addChild(plain);
    b.rig.stepFrames(1);
    engine::ScrollView* ours = book->getPetList()->getTableView();
    bench::runPaired(state, "handbook frame during a fling",
                     bench::side([&b, ours](long) { flingFrame(b.rig, ours); }),
                     bench::side([&b, plain](long) { flingFrame(b.rig, plain->table); }));
    if (book->getPetList()->getAllCells()->count() > 8 * ZyPetHandList::kColumns)
        state.SkipWithError("the fling made more cells than the visible rows and two");
}
BENCHMARK(BM_HandBookFlingFrame);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const bench::PairTiming& t : bench::pairTimings())
        std::printf("%s: %s, %.2f%% of the 16.7 ms frame budget (plain grid %s, ratio %.2f)\n",
                    t.name.c_str(), bench::timeText(t.oursSeconds).c_str(),
                    100.0 * t.oursSeconds / kFrameBudget,
                    bench::timeText(t.referenceSeconds).c_str(),
                    t.referenceSeconds > 0 ? t.oursSeconds / t.referenceSeconds : 0.0);
    return 0;
}
